// Writes the fuzz targets' seed corpus: DIR/image holds the test fixtures, the
// broken-image table, a few built images and the real PE files of the
// directories given after DIR (Wine's DLLs) that fit the fuzzers' input
// limit (for fuzz_image and fuzz_dump); DIR/list holds the lists the viewer
// shows for the fixtures (for fuzz_list).

#include "ListInput.h"

#include "BrokenImages.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "Pe32PlusImages.h"
#include "PeBuilder.h"
#include "ResourceImages.h"
#include "StartupImages.h"

#include "cmn/oxl_Log.h"
#include "views/ListRequests.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Seeds above the fuzzers' input limit would only be cut; the scripts run
// the image targets with -max_len of this size (LUMVEX_FUZZ_MAX_LEN) and the
// list target with kMaxListSeedSize.
constexpr std::size_t kMaxSeedSize = 128 * 1024;
constexpr std::size_t kMaxListSeedSize = 64 * 1024;

// WriteListSeeds takes these in turn by the number of the list, so five lists in a row search for
// five different texts.
constexpr std::array<const char*, 5> kPatterns = {"0x", "kernel32", "-", "序号", "DWORD"};

// A failed open leaves the stream in its failed state, so the write does nothing and the one
// return value reports both cases. Binary mode keeps line-feed bytes as they are on Windows, and
// trunc replaces a seed of the same name from an earlier run.
bool WriteSeed(const std::filesystem::path& path, const std::string& strBytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    return static_cast<bool>(out);
}

// The string is built from the iterator range, so zero bytes in the image are kept.
bool WriteSeed(const std::filesystem::path& path, const ByteVector& bytes) {
    return WriteSeed(path, std::string(bytes.begin(), bytes.end()));
}

// Every directory the viewer reads, well formed, with a forwarder and imports by ordinal.
ByteVector BuiltFullImage() {
    CPeBuilder builder;
    builder.SetCharacteristics(pe_layout::kExecutableImage | pe_layout::k32BitMachine |
                               pe_layout::kDll);
    // Four 32-bit values at 0x1000 to 0x100C; the relocation entries for page 0x1000 below point
    // at the first and the third of them.
    builder.AddSection({.m_strName = ".text",
                        .m_dwVirtualAddress = 0x1000,
                        .m_data = U32Bytes({0x10001000, 0x10001004, 0x10002000, 0x90909090})});
    builder.AddImportSection(
        0x2000, {{"KERNEL32.dll",
                  {CImportFunction::ByName("LoadLibraryA", 0x3C1), CImportFunction::ByOrdinal(7)}},
                 {"msvcrt.dll", {CImportFunction::ByName("printf", 0x4B0)}}});
    // An export's ordinal is the base plus its index in the function table: "First" is index 0,
    // ordinal 5, and "Forwarded" is index 2, ordinal 7. The zero at index 1 is an unused slot, so
    // ordinal 6 exports nothing.
    CExportSpec spec;
    spec.m_strModuleName = "built.dll";
    spec.m_dwBase = 5;
    spec.m_functions = {0x1000, 0, CExportFunction::Forwarder("KERNEL32.ExitProcess")};
    spec.m_names = {{"First", 0}, {"Forwarded", 2}};
    builder.AddExportSection(0x3000, spec);
    // Each block is a page and the offsets in it: the first gives 0x1000 and 0x1008, the second
    // 0x2010. The absolute entry is padding and relocates nothing.
    builder.AddRelocationSection(
        0x4000, {{0x1000,
                  {RelocationEntry(kRelocationHighLow, 0), RelocationEntry(kRelocationHighLow, 8),
                   RelocationEntry(kRelocationAbsolute, 0)}},
                 {0x2000, {RelocationEntry(kRelocationHighLow, 0x10)}}});
    return builder.Build();
}

// Loads the image, builds its tree and shows one list after another in a single control, encoding
// each as a seed file. Returns the number of files written, 0 for an image that does not load, or
// -1 as soon as a file cannot be written; files written before that stay.
int WriteListSeeds(const std::filesystem::path& dir, const std::string& strStem,
                   const ByteVector& bytes) {
    CPeListCtrl list;
    if (list.GetImage().LoadFileBytes(bytes.data(), bytes.size()) != 0)
        return 0;
    CPeTreeContent tree;
    BuildTree(tree, list.GetImage());
    int nWritten = 0;
    // The views come first, then the detail lists; nWritten runs on through both, so no name is
    // used twice for one stem.
    for (const auto& vecRequests : {ViewRequests(tree), DetailRequests(tree)}) {
        for (const CListRequest& request : vecRequests) {
            ShowListRequest(list, request);
            CListInput input;
            // The remainder runs through every combination of the three option bits: 5 is
            // kMatchCase with kSearchUp. For nWritten 9 the options are 1, the clicks 2, 2, 2 and
            // the pattern "DWORD".
            input.m_byOptions = static_cast<std::uint8_t>(nWritten % 8);
            input.m_arrClicks = {static_cast<std::uint8_t>(nWritten % 7), 2, 2};
            input.m_strPattern = kPatterns[static_cast<std::size_t>(nWritten) % kPatterns.size()];
            // Gives one line such as "Name, 120; Value, 80; ", which DecodeListInput reads back as
            // the second line of the text.
            for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
                input.m_strColumnSpec += list.ColumnTitle(nColumn) + ", " +
                                         std::to_string(list.ColumnWidth(nColumn)) + "; ";
            for (int nRow = 0; nRow < list.RowCount(); ++nRow) {
                std::vector<std::string> vecRow;
                for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
                    vecRow.push_back(list.CellText(nRow, nColumn));
                input.m_vecRows.push_back(std::move(vecRow));
            }
            const std::string strSeed = EncodeListInput(input);
            // A list that is too long is skipped without counting it, so the file numbers have no
            // gaps and the next list gets the same options, clicks and pattern.
            if (strSeed.size() > kMaxListSeedSize)
                continue;
            const std::string strName = strStem + "-" + std::to_string(nWritten++);
            if (!WriteSeed(dir / strName, strSeed))
                return -1;
        }
    }
    return nWritten;
}
} // namespace

// The regular files of a directory of real PE files that fit as seeds, in
// name order, so that the corpus is the same from run to run.
std::vector<std::filesystem::path> RealFilesThatFit(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    // With an error code, a directory that cannot be opened gives an empty result instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        // An entry that cannot be examined is left out and does not end the run.
        std::error_code sizeError;
        if (entry.is_regular_file(sizeError) && entry.file_size(sizeError) <= kMaxSeedSize &&
            !sizeError)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Collects every image in memory first, then writes the image seeds and, for some of them, the
// list seeds. The first file that cannot be written ends the run with 1.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [REAL-PE-DIR...]\n", argv[0]);
        return 1;
    }
    // Set before any image is loaded, so that log messages from loading and showing them are
    // dropped.
    SetLogSink([](const std::string&) {});
    const std::filesystem::path imageDir = std::filesystem::path(argv[1]) / "image";
    const std::filesystem::path listDir = std::filesystem::path(argv[1]) / "list";
    // Directories that exist already are accepted and not emptied, so seeds of an earlier run
    // under other names remain.
    std::filesystem::create_directories(imageDir);
    std::filesystem::create_directories(listDir);

    // The first part of each pair becomes the seed's file name, and its prefix later decides
    // whether list seeds are made too.
    std::vector<std::pair<std::string, ByteVector>> images;
    for (const CFixtureFacts& facts : AllFixtureFacts())
        images.emplace_back("fixture-" + facts.m_strFile,
                            ReadFileBytes(FixturePath(facts.m_strFile.c_str())));
    images.emplace_back("fixture-startup.exe", ReadFileBytes(FixturePath("startup.exe")));
    images.emplace_back("built-full", BuiltFullImage());
    images.emplace_back("built-startup", BuildStartupImage(DefaultStartupSample()).Build());
    images.emplace_back("fixture-resources.exe", ReadFileBytes(FixturePath("resources.exe")));
    images.emplace_back("built-resources", BuildSignedResourceSample());
    for (const char* pszPe32Plus : {"exports64.dll", "pe64.exe"})
        images.emplace_back(std::string("fixture-") + pszPe32Plus,
                            ReadFileBytes(FixturePath(pszPe32Plus)));
    images.emplace_back("built-pe32plus", Pe32PlusSample().Build());
    for (const CBrokenImage& image : BrokenImages())
        images.emplace_back("broken-" + image.m_strName, image.Bytes());
    // Only the file name goes into the seed name, so of two files with the same name in different
    // directories the later one's bytes remain.
    for (int nArg = 2; nArg < argc; ++nArg)
        for (const std::filesystem::path& file : RealFilesThatFit(argv[nArg]))
            images.emplace_back("real-" + file.filename().string(), ReadFileBytes(file.c_str()));

    int nImages = 0;
    int nLists = 0;
    for (const auto& [strName, bytes] : images) {
        // An image of exactly kMaxSeedSize bytes is still written.
        if (bytes.size() > kMaxSeedSize)
            continue;
        if (!WriteSeed(imageDir / strName, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", (imageDir / strName).c_str());
            return 1;
        }
        ++nImages;
        // Broken and real images give image seeds only.
        if (strName.starts_with("fixture-") || strName.starts_with("built-")) {
            const int nWritten = WriteListSeeds(listDir, strName, bytes);
            if (nWritten < 0) {
                std::fprintf(stderr, "cannot write list seeds to %s\n", listDir.c_str());
                return 1;
            }
            nLists += nWritten;
        }
    }
    std::printf("%d image seeds in %s, %d list seeds in %s\n", nImages, imageDir.c_str(), nLists,
                listDir.c_str());
    return 0;
}
