// The delay-load, TLS and load configuration lists that a walk limit cuts end in a row saying
// so, and their lists in the tree in a node saying so; a list exactly as long
// as its limit stays as it is.

#include "AddressSpace.h"
#include "DirectoryImages.h"
#include "DirectoryLayout.h"
#include "DirectoryViewTesting.h"

#include "image/LoadConfigWalk.h"
#include "image/WalkCut.h"
#include "image/WalkLimits.h"
#include "views/DetailSelector.h"
#include "views/PeTreeContent.h"

#include <gtest/gtest.h>

using namespace startup_sample;
using namespace pe_layout;

namespace {
// Builds the expected text with the function that words the cut itself, so these tests pin the two
// numbers, listed and claimed, and not the wording.
std::string CutText(std::uint32_t dwListed, std::uint64_t qwClaimed) {
    return WalkCutText({"", dwListed, qwClaimed});
}

// Reduces a list or a tree group to the few values the tests compare. A cut shows as a last row or
// node beyond the limit, so the end of each list is what matters.
class DirectoryGroupWalkCuts : public CDirectoryViewTest {
protected:
    // The list's result, and the text of its last row's last cell.
    std::pair<int, std::string> ShowDetail(NodeKind eKind, int nIndex, int nSelector) {
        // The result and the row count are kept apart because the cut row is counted in RowCount
        // but not in the result. An empty list gives an empty text, which avoids asking for the
        // cell of row -1.
        const int nResult = m_list.ShowDetailList(eKind, nIndex, nSelector);
        const int nRows = m_list.RowCount();
        return {nResult, nRows == 0
                             ? std::string()
                             : std::string(m_list.CellText(nRows - 1, m_list.ColumnCount() - 1))};
    }
    // Finds a group by its title below the root's second child. Without such a group the result is
    // empty, so callers check the size before they use front() or back(). The texts are copied out
    // because the tree lives only for this call.
    std::vector<std::string> GroupChildren(const char* pszGroup) {
        CPeTreeContent tree;
        BuildTree(tree, m_document.Image());
        const PeTreeNode* pDetails = tree.Root()->ChildAt(1);
        for (int i = 0; pDetails != nullptr && i < pDetails->ChildCount(); ++i) {
            const PeTreeNode* pGroup = pDetails->ChildAt(i);
            if (pGroup->strText != pszGroup)
                continue;
            std::vector<std::string> texts;
            for (int j = 0; j < pGroup->ChildCount(); ++j)
                texts.push_back(pGroup->ChildAt(j)->strText);
            return texts;
        }
        return {};
    }
};

// The directory holds absolute addresses, so its bytes can only be built once its place at the
// tail is known; the lambda gets that RVA. All callbacks point to the start of .text, and the
// directory's size covers the TLS directory alone, not the callback array behind it.
ByteVector TlsImage(std::size_t nCallbacks) {
    CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
    auto [tail, dwRva] = MakeAtTail([nCallbacks](std::uint32_t dwAt) {
        return BuildTlsDirectory(std::vector<std::uint32_t>(nCallbacks, kImageBase + kTextRva),
                                 dwAt, kImageBase);
    });
    AddTailDirectory(builder, kTlsDirectory, dwRva, std::move(tail.m_bytes), tls_directory::kSize);
    return builder.Build();
}

TEST_F(DirectoryGroupWalkCuts, TlsCallbacksPastTheLimitEndInTheCutRow) {
    const std::uint32_t nLimit = walk_limits::kMaxTlsCallbacks;
    Load(TlsImage(nLimit + 3));
    EXPECT_EQ(ShowDetail(NodeKind::TlsDirectory, 0, 0),
              std::make_pair(static_cast<int>(nLimit), CutText(nLimit, nLimit + 3)));
    // The result counts callbacks only; the extra row is the one that reports the cut.
    EXPECT_EQ(m_list.RowCount(), static_cast<int>(nLimit) + 1);
    // As long as the limit and no longer: whole.
    Load(TlsImage(nLimit));
    // At exactly the limit the last cell is the section name of a real callback, so nothing was
    // taken for a cut.
    EXPECT_EQ(ShowDetail(NodeKind::TlsDirectory, 0, 0),
              std::make_pair(static_cast<int>(nLimit), std::string(".text")));
}

TEST_F(DirectoryGroupWalkCuts, LoadConfigTablesOverZeroPagesEndInTheCutRow) {
    CDirectorySample sample = DefaultDirectorySample();
    // Both tables claim 4294967295 entries, and SizeOfImage is raised to its maximum so that the
    // image's own size doesn't end the walks first.
    sample.m_loadConfig.m_dwSehCount = 0xFFFFFFFF;
    sample.m_loadConfig.m_dwGuardCount = 0xFFFFFFFF;
    ByteVector bytes = BuildDirectoryImage(sample).SetSizeOfImage(0xFFFFFFFF).Build();
    // Has to come before Load, which takes the bytes over by move.
    if (!FitsAddressSpace(bytes))
        GTEST_SKIP() << "a 4 GiB image needs a 64-bit address space";
    Load(std::move(bytes));
    // Past what the file holds, the tables list zeros up to the budget they
    // share: each ends in the cut row at what its walk listed.
    std::vector<std::uint32_t> handlers;
    // The walks in the initializers below fill these, so they must be declared first. Expected
    // counts come from the walks themselves, because with a shared budget neither table has a
    // fixed limit of its own.
    std::uint32_t dwTable = 0;
    std::vector<CGuardFunction> functions;
    const struct {
        LoadConfigTable m_eTable;
        int nListed;
    } cases[] = {
        {LoadConfigTable::SafeSehHandlers,
         GetSafeSehHandlers(m_document.Image(), handlers, dwTable)},
        {LoadConfigTable::GuardCfFunctions, GetGuardCfFunctions(m_document.Image(), functions)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_eTable));
        // A walk that listed nothing would make the comparison below say little about the cut, so
        // an empty result fails here.
        EXPECT_GT(c.nListed, 0);
        EXPECT_EQ(
            ShowDetail(NodeKind::LoadConfigDirectory, 0, static_cast<int>(c.m_eTable)),
            std::make_pair(c.nListed, CutText(static_cast<std::uint32_t>(c.nListed), 0xFFFFFFFF)));
    }
}

TEST_F(DirectoryGroupWalkCuts, DelayThunkTablePastTheLimitEndsInTheCutRow) {
    CDirectorySample sample = DefaultDirectorySample();
    // Only the first DLL's functions are replaced. Both of its thunk tables grow to two past the
    // limit, which is why either selector must end in the same cut text.
    sample.m_delayDlls[0].m_functions.assign(walk_limits::kMaxThunks + 2,
                                             CImportFunction::ByOrdinal(1));
    Load(BuildDirectoryImage(sample));
    const std::uint32_t nLimit = walk_limits::kMaxThunks;
    for (ThunkSelector eSelector : {ThunkSelector::FirstThunk, ThunkSelector::OriginalFirstThunk})
        EXPECT_EQ(ShowDetail(NodeKind::DelayImportDescriptor, 0, static_cast<int>(eSelector)),
                  std::make_pair(static_cast<int>(nLimit), CutText(nLimit, nLimit + 2)));
}

TEST_F(DirectoryGroupWalkCuts, DelayDescriptorsPastTheLimitEndInTheCutNode) {
    CDirectorySample sample = DefaultDirectorySample();
    sample.m_delayDlls.assign(walk_limits::kMaxDelayImportDescriptors + 2,
                              {"D.dll", {CImportFunction::ByOrdinal(1)}});
    Load(BuildDirectoryImage(sample));
    const std::vector<std::string> children = GroupChildren("延迟导入表");
    // The limit's worth of descriptors plus the cut node, although two descriptors are left out:
    // the node stands for all of them. The check is an ASSERT because front() and back() need a
    // filled vector.
    ASSERT_EQ(children.size(), walk_limits::kMaxDelayImportDescriptors + 1);
    EXPECT_EQ(children.front(), "D.dll");
    EXPECT_EQ(children.back(), CutText(walk_limits::kMaxDelayImportDescriptors,
                                       walk_limits::kMaxDelayImportDescriptors + 2));
}

TEST_F(DirectoryGroupWalkCuts, DebugEntriesPastTheLimitEndInTheCutNode) {
    const std::uint32_t nLimit = walk_limits::kMaxDebugEntries;
    // Runs on both sides of the edge: a table of exactly the limit must stay whole, and one more
    // entry must be cut.
    for (std::uint32_t nEntries : {nLimit, nLimit + 1}) {
        SCOPED_TRACE(nEntries);
        CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
        const std::vector<CDebugEntrySpec> entries(nEntries,
                                                   {debug_directory::kTypePogo, {}, false});
        // The entries refer to where they lie in the image, so the builder is given the tail's
        // RVA. The size entered for the directory is that of the entries, not of the whole tail.
        auto [tail, dwRva] = MakeAtTail(
            [&entries](std::uint32_t dwAt) { return BuildDebugDirectory(entries, dwAt); });
        AddTailDirectory(builder, kDebugDirectory, dwRva, std::move(tail.m_bytes),
                         tail.m_dwEntriesSize);
        Load(builder);
        const std::vector<std::string> children = GroupChildren("调试数据");
        // In both runs the number of children equals nEntries, since the cut node takes the place
        // of the one entry dropped. The size alone can't show a cut; the text of the last child
        // has to.
        ASSERT_EQ(children.size(), nLimit + (nEntries > nLimit ? 1 : 0));
        EXPECT_EQ(children.back(), nEntries > nLimit ? CutText(nLimit, nEntries) : "POGO");
    }
}
} // namespace
