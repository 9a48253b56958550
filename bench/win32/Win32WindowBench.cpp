// The Win32 window on big images, under Wine: opening a DLL with 21 194
// relocation blocks (title shown, tree filled and painted), Ctrl+A and Ctrl+C
// on a list of 64 611 rows, and the tree's menu command that shows the
// biggest lists (the export function list, the last relocation block's entries). Each benchmark
// runs a few times and reports the median, as JSON in the shape Google Benchmark writes, for
// scripts/bench-table.
//
//   lumvex_win32_window_bench [--repetitions N] [--bench-dll PATH] > results.json

#include "TestDialogs.h"
#include "WindowTesting.h"

#include "LongListImages.h"
#include "ResourceIds.h"
#include "TempFile.h"
#include "cmn/oxl_CommandLine.h"
#include "cmn/platform/CommandLineArgs.h"
#include "views/TreeMenus.h"
#include "win32/Clipboard.h"
#include "win32/LumvexApp.h"
#include "win32/WindowText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {
// As long as the lists and groups of the biggest DLLs users open.
constexpr CLongListShape kLongLists{.m_nSehHandlers = 64611,
                                    .m_nRelocationBlocks = 21194,
                                    .m_nEntriesPerBlock = 16,
                                    .m_nExports = 40000};

// The outcome of one benchmark. m_vecNs holds one time in nanoseconds for each repetition that
// passed its check. A filled m_strError marks the whole benchmark as failed, and WriteJson then
// leaves out its times and counters.
struct CResult {
    std::string m_strName;
    std::vector<double> m_vecNs{};
    std::map<std::string, double> m_counters{};
    std::string m_strError{};
};

// Takes a copy because it sorts. {5, 1, 3} gives 3 and {1, 2, 3, 4} gives 2.5. The list must not
// be empty; WriteJson reports an empty one as an error instead of calling this.
double Median(std::vector<double> vecValues) {
    std::sort(vecValues.begin(), vecValues.end());
    const std::size_t n = vecValues.size();
    return n % 2 == 1 ? vecValues[n / 2] : (vecValues[n / 2 - 1] + vecValues[n / 2]) / 2;
}

// Runs prepare (not timed), then the step (timed) nRepetitions times; check
// says what went wrong after a step, empty when it did what it should.
CResult Measure(const std::string& strName, int nRepetitions, const std::function<void()>& prepare,
                const std::function<void()>& step, const std::function<std::string()>& check) {
    CResult result{.m_strName = strName};
    std::fprintf(stderr, "%s...\n", strName.c_str());
    for (int i = 0; i < nRepetitions; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto stop = std::chrono::steady_clock::now();
        // Checked after the clock has stopped, so reading the window back costs no measured time.
        // The first failure ends the benchmark, and that step's time is not recorded.
        result.m_strError = check();
        if (!result.m_strError.empty())
            break;
        result.m_vecNs.push_back(std::chrono::duration<double, std::nano>(stop - start).count());
    }
    return result;
}

// The window as a user has it: the messages handled and whatever changed painted.
void PaintNow(HWND hWnd) {
    // Messages go first, since handling them may invalidate more of the window. RDW_UPDATENOW then
    // paints the invalid areas of the window and its children before returning, so a timed step
    // that ends here includes its painting.
    PumpMessages();
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Runs the benchmarks on one dialog and keeps their results. Start must succeed before RunAll, and
// WriteJson and AllRan read what RunAll collected. The benchmarks share the dialog and its
// document, so each loads the image it needs instead of relying on the one before.
class CBench {
public:
    CBench(int nRepetitions, std::string strBenchDll)
        : m_nRepetitions(nRepetitions), m_strBenchDll(std::move(strBenchDll)) {}

    bool Start() {
        if (m_dlg.Create(nullptr) == nullptr)
            return false;
        ::SetWindowPos(m_dlg.GetSafeHwnd(), nullptr, 0, 0, 1000, 760, SWP_NOZORDER);
        ::ShowWindow(m_dlg.GetSafeHwnd(), SW_SHOW);
        // The first painting happens here, so that the first benchmark does not pay for it.
        PaintNow(m_dlg.GetSafeHwnd());
        return true;
    }

    void RunAll() {
        BenchOpen("BM_Win32OpenLongListImage", m_image.Path());
        if (!m_strBenchDll.empty())
            BenchOpen("BM_Win32OpenBenchDll", m_strBenchDll);
        BenchLongList();
        BenchShowDetailLists();
    }

    // Writes the results in the order they were run. Names and error texts are printed without
    // escaping, so they must hold no quotes or backslashes.
    void WriteJson(std::FILE* pOut) const {
        char szDate[64] = {};
        const std::time_t now = std::time(nullptr);
        std::strftime(szDate, sizeof szDate, "%Y-%m-%dT%H:%M:%S+00:00", std::gmtime(&now));
        std::fprintf(pOut, "{\n  \"context\": {\"date\": \"%s\", \"num_cpus\": %u},\n", szDate,
                     std::thread::hardware_concurrency());
        std::fprintf(pOut, "  \"benchmarks\": [");
        // A plain newline before the first entry and a comma before each later one, so that no
        // comma trails the last.
        const char* pszSeparator = "\n";
        for (const CResult& result : m_vecResults) {
            std::fprintf(pOut, "%s    {\"name\": \"%s\", \"run_name\": \"%s\", ", pszSeparator,
                         result.m_strName.c_str(), result.m_strName.c_str());
            std::fprintf(pOut, "\"run_type\": \"iteration\", \"repetitions\": %d, ",
                         m_nRepetitions);
            // An entry carries either an error or a median with counters, never both.
            if (!result.m_strError.empty() || result.m_vecNs.empty()) {
                std::fprintf(pOut, "\"error_occurred\": true, \"error_message\": \"%s\"}",
                             result.m_strError.empty() ? "nothing measured"
                                                       : result.m_strError.c_str());
            } else {
                std::fprintf(pOut, "\"real_time\": %.0f, \"time_unit\": \"ns\"",
                             Median(result.m_vecNs));
                for (const auto& [strKey, dValue] : result.m_counters)
                    std::fprintf(pOut, ", \"%s\": %.0f", strKey.c_str(), dValue);
                std::fprintf(pOut, "}");
            }
            pszSeparator = ",\n";
        }
        std::fprintf(pOut, "\n  ]\n}\n");
    }

    // Decides the exit code together with Start: one result with an error is enough to make it 1.
    bool AllRan() const {
        return std::all_of(m_vecResults.begin(), m_vecResults.end(),
                           [](const CResult& result) { return result.m_strError.empty(); });
    }

private:
    HWND Dlg() const { return m_dlg.GetSafeHwnd(); }
    HWND ListWnd() const { return m_dlg.GetDlgItem(IDC_LIST_PE); }
    HWND TreeWnd() const { return m_dlg.GetDlgItem(IDC_TREE_PE); }

    // A failed load empties the tree and the list, so each open starts from nothing.
    void Unload() {
        m_dlg.LoadPeFile("");
        PaintNow(Dlg());
    }

    bool Load(const std::string& strPath) {
        m_dlg.LoadPeFile(strPath);
        PaintNow(Dlg());
        return m_dlg.Document().IsLoaded();
    }

    void BenchOpen(const std::string& strName, const std::string& strPath) {
        // Unloading is not timed. It also keeps the check meaningful, as the tree of the previous
        // repetition cannot pass for that of this one.
        CResult result = Measure(
            strName, m_nRepetitions, [this] { Unload(); },
            [this, &strPath] {
                m_dlg.LoadPeFile(strPath);
                PaintNow(Dlg());
            },
            [this, &strPath]() -> std::string {
                if (!m_dlg.Document().IsLoaded())
                    return "the image did not load";
                if (GetWindowTextUtf8(Dlg()).find(strPath) == std::string::npos)
                    return "the title does not show the path";
                return TreeView_GetCount(TreeWnd()) > 0 ? "" : "the tree is empty";
            });
        // Read once, after the last repetition. The first counts the nodes of the presenter's
        // tree, the second the items the control itself holds.
        result.m_counters["nodes"] = m_dlg.Presenter().Tree().NodeCount();
        result.m_counters["tree_items"] = TreeView_GetCount(TreeWnd());
        m_vecResults.push_back(std::move(result));
    }

    // The node of a kind and index, its item made and selected, right-clicked
    // and the command chosen from its menu, as a user does it.
    void RunNodeCommand(NodeKind eKind, int nIndex, int nCommand) {
        RightClickAt(NodeInSight(eKind, nIndex), nCommand);
    }

    // Where the node is on the screen, its group opened and scrolled to it
    // as a user does before the click.
    POINT NodeInSight(NodeKind eKind, int nIndex) {
        return TreeItemScreenPoint(TreeWnd(), ItemOfKind(eKind, nIndex));
    }

    void RightClickAt(POINT ptScreen, int nCommand) {
        // Stored before the click, so that the menu the click brings up finds its answer ready.
        m_dlg.m_nMenuAnswer = nCommand;
        m_dlg.OnTreeRClickAt(ptScreen);
        PaintNow(Dlg());
    }

    HTREEITEM ItemOfKind(NodeKind eKind, int nIndex) {
        // Searches the presenter's tree, then has the tree control's wrapper turn the node's hItem
        // into the control's own handle. Null when there is no such node. The root is
        // dereferenced, so a document must be loaded.
        const PeTreeNode* pNode = FindTreeNode(*m_dlg.Presenter().Tree().Root(), eKind, nIndex);
        return pNode == nullptr ? nullptr : m_dlg.Tree().ItemOf(pNode->hItem);
    }

    void BenchLongList() {
        if (!Load(m_image.Path())) {
            // Recorded as a failed result, so that both the JSON and the exit code show it.
            m_vecResults.push_back(
                {.m_strName = "BM_Win32SelectAll/64611", .m_strError = "the image did not load"});
            return;
        }
        // Fills the list once for both benchmarks below; selecting and copying leave its rows as
        // they are.
        RunNodeCommand(NodeKind::LoadConfigDirectory, 0, kCmdViewSafeSehHandlers);
        const int nRows = ListView_GetItemCount(ListWnd());
        const std::string strRows = std::to_string(kLongLists.m_nSehHandlers);
        // Both checks ask this first, so a list of the wrong length fails at the first repetition
        // instead of giving a time for fewer rows.
        const auto wrongCount = [&]() -> std::string {
            return nRows == kLongLists.m_nSehHandlers
                       ? ""
                       : "the list has " + std::to_string(nRows) + " rows, not " + strRows;
        };
        m_vecResults.push_back(Measure(
            "BM_Win32SelectAll/" + strRows, m_nRepetitions,
            [this] {
                // Item -1 means all items. Clearing the selected state makes each Ctrl+A start
                // from a list with nothing selected.
                ListView_SetItemState(ListWnd(), -1, 0, LVIS_SELECTED);
                PaintNow(ListWnd());
            },
            [this] {
                SendCtrlKey(ListWnd(), 'A');
                PaintNow(ListWnd());
            },
            [&]() -> std::string {
                if (std::string strWrong = wrongCount(); !strWrong.empty())
                    return strWrong;
                return static_cast<int>(ListView_GetSelectedCount(ListWnd())) == nRows
                           ? ""
                           : "Ctrl+A left rows unselected";
            }));
        CResult copy = Measure(
            "BM_Win32CopyRows/" + strRows, m_nRepetitions,
            [this] {
                // Without this, a Ctrl+C that did nothing would pass the check with the text of
                // the previous repetition. The rows are selected here too, so that only the copy
                // is timed.
                CopyTextToClipboard(Dlg(), "");
                SendCtrlKey(ListWnd(), 'A');
                PaintNow(ListWnd());
            },
            [this] {
                SendCtrlKey(ListWnd(), 'C');
                PumpMessages();
            },
            [&]() -> std::string {
                if (std::string strWrong = wrongCount(); !strWrong.empty())
                    return strWrong;
                const std::string strText = ReadClipboardText(Dlg());
                std::size_t nLines = 0;
                // Counts line ends, not lines, stepping over the two characters of each one found.
                // The last row needs its own line end: "a\r\nb\r\n" counts 2, but "a\r\nb" only 1.
                for (std::size_t nAt = strText.find("\r\n"); nAt != std::string::npos;
                     nAt = strText.find("\r\n", nAt + 2))
                    ++nLines;
                return static_cast<int>(nLines) == nRows
                           ? ""
                           : "the clipboard holds " + std::to_string(nLines) + " lines";
            });
        copy.m_counters["rows"] = nRows;
        m_vecResults.push_back(std::move(copy));
    }

    // The tree's menu command on the biggest lists of the image: filled and painted.
    void BenchShowDetailLists() {
        // The DLL from the command line if there is one, otherwise the generated image.
        const std::string strPath = m_strBenchDll.empty() ? m_image.Path() : m_strBenchDll;
        if (!Load(strPath))
            return;
        // A menu command to time and the node it is chosen on.
        struct CShown {
            const char* pszName;
            NodeKind eKind;
            int nIndex;
            int nCommand;
        };
        // The last relocation block: the group's items are all made and opened.
        const PeTreeNode* pFirstBlock =
            FindTreeNode(*m_dlg.Presenter().Tree().Root(), NodeKind::RelocationBlock, 0);
        // The block's index is taken from the last child of the group, so it fits whichever image
        // was loaded. Without relocation blocks it stays 0.
        const int nLastBlock =
            pFirstBlock == nullptr ? 0 : pFirstBlock->pParent->vecChildren.back()->nViewIndex;
        for (const CShown& shown :
             {CShown{"BM_Win32ShowExportList", NodeKind::ExportDirectory, 0, kCmdViewExportItems},
              CShown{"BM_Win32ShowRelocationList", NodeKind::RelocationBlock, nLastBlock,
                     kCmdViewRelocationItems}}) {
            int nRows = 0;
            // Set by the preparation and used by the step: opening the group and scrolling to the
            // node are not timed, only the command, the filling and the painting.
            POINT ptNode{};
            CResult result = Measure(
                shown.pszName, m_nRepetitions,
                [&] {
                    // Another list first, so that each command fills the list anew.
                    m_dlg.OnTreeClickAt(NodeInSight(NodeKind::DosHeader, 0));
                    // Found after the click on the DOS header, as bringing that node into sight
                    // may have scrolled the tree and moved this one.
                    ptNode = NodeInSight(shown.eKind, shown.nIndex);
                    PaintNow(Dlg());
                },
                [&] { RightClickAt(ptNode, shown.nCommand); },
                [&]() -> std::string {
                    nRows = ListView_GetItemCount(ListWnd());
                    return nRows > 0 ? "" : "the list is empty";
                });
            result.m_counters["rows"] = nRows;
            m_vecResults.push_back(std::move(result));
        }
        // Loads the image again before each repetition, so that the group's items are made anew.
        // It is the generated image even when a bench DLL was given, because the check compares
        // with kLongLists.
        m_vecResults.push_back(Measure(
            "BM_Win32ExpandRelocationGroup", m_nRepetitions, [this] { Load(m_image.Path()); },
            [this] {
                // The item is looked up inside the timed step, so whatever the lookup has to
                // create counts as part of the expansion.
                HTREEITEM hGroup =
                    TreeView_GetParent(TreeWnd(), ItemOfKind(NodeKind::RelocationBlock, 0));
                TreeView_Expand(TreeWnd(), hGroup, TVE_EXPAND);
                PaintNow(TreeWnd());
            },
            [this]() -> std::string {
                HTREEITEM hGroup =
                    TreeView_GetParent(TreeWnd(), ItemOfKind(NodeKind::RelocationBlock, 0));
                int nChildren = 0;
                // Walks the control's own items rather than the presenter's nodes, so it shows
                // that all 21 194 blocks really reached the window.
                for (HTREEITEM hChild = TreeView_GetChild(TreeWnd(), hGroup); hChild != nullptr;
                     hChild = TreeView_GetNextSibling(TreeWnd(), hChild))
                    ++nChildren;
                return nChildren == kLongLists.m_nRelocationBlocks
                           ? ""
                           : "the group shows " + std::to_string(nChildren) + " blocks";
            }));
    }

    int m_nRepetitions;
    std::string m_strBenchDll;
    // Written to disk when CBench is constructed. Declared before the dialog, so it is destroyed
    // after it and outlives the window that has the file loaded.
    CTempFile m_image{LongListImage(kLongLists), ".dll"};
    CTestLumvexDlg m_dlg;
    std::vector<CResult> m_vecResults;
};
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> vecArgs = ProgramArguments(argc, argv);
    int nRepetitions = 5;
    std::string strBenchDll;
    // Options come in pairs of name and value: "--repetitions 3 --bench-dll a.dll" is read at i =
    // 1 and i = 3. A last name without a value is ignored, and so is an unknown name along with
    // its value.
    for (std::size_t i = 1; i + 1 < vecArgs.size(); i += 2) {
        // atoi gives 0 for text that is not a number; raising it to 1 makes sure each benchmark
        // runs at least once.
        if (vecArgs[i] == "--repetitions")
            nRepetitions = std::max(1, std::atoi(vecArgs[i + 1].c_str()));
        else if (vecArgs[i] == "--bench-dll")
            strBenchDll = vecArgs[i + 1];
    }
    // Only the program's path: the options are no file for the window to open.
    vecArgs.resize(1);
    SetCmdArgs(std::move(vecArgs));
    // Comes before the dialog is created, as does setting the arguments.
    PrepareWindowControls();

    CBench bench(nRepetitions, strBenchDll);
    if (!bench.Start()) {
        std::fprintf(stderr, "lumvex_win32_window_bench: the main dialog was not created\n");
        return 1;
    }
    bench.RunAll();
    // Only the JSON goes to stdout; progress and errors go to stderr, so the redirected file stays
    // readable. It is written even when a benchmark failed, and the exit code then tells.
    bench.WriteJson(stdout);
    return bench.AllRan() ? 0 : 1;
}
