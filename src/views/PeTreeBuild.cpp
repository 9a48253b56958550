#include "image/PeImage.h"
#include "views/DirectoryText.h"
#include "views/PeTreeContent.h"

#include <string>
#include <vector>

namespace {
// A DLL name is a file name, and no loader accepts one longer than MAX_PATH;
// the cap keeps a name without terminator from pulling in a whole section.
constexpr std::size_t kMaxDllNameText = 260;

// The name at pos, up to its zero, the buffer's end or the cap, whichever
// comes first; empty for no position or one outside the buffer. A name that
// the cap cuts but that ends inside the buffer is marked as cut.
std::string ReadNameText(const CImageReader& reader, ImagePos pos) {
    if (!pos)
        return {};
    if (auto text = reader.Text(*pos, kMaxDllNameText))
        return FormatImageText(*text);
    std::uint64_t cchAvail = reader.ItemsThatFit(*pos, 1);
    std::uint64_t cchScan = cchAvail < kMaxDllNameText ? cchAvail : kMaxDllNameText;
    auto bytes = reader.Bytes(*pos, cchScan);
    if (!bytes)
        return {};
    std::string strName(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (std::size_t nZero = strName.find('\0'); nZero != std::string::npos)
        strName.resize(nZero);
    return strName;
}

void AddHeaderNodes(CPeTreeContent& tree, const CPeImage& image) {
    TreeItem hHeaders = tree.InsertNode(NodeKind::Group, tree_text::kHeaders, kTreeRoot);
    tree.InsertNode(NodeKind::DosHeader, tree_text::kDosHeader, hHeaders);
    TreeItem hNt = tree.InsertNode(NodeKind::NtHeaders, tree_text::kNtHeaders, hHeaders);
    tree.InsertNode(NodeKind::FileHeader, tree_text::kFileHeader, hNt);
    TreeItem hOptional = tree.InsertNode(NodeKind::OptionalHeader, tree_text::kOptionalHeader, hNt);
    tree.InsertNode(NodeKind::DataDirectories, tree_text::kDataDirectories, hOptional);

    std::vector<std::string> vecNames;
    if (image.GetSectionNames(vecNames) <= 0)
        return;
    TreeItem hSections = tree.InsertNode(NodeKind::Group, tree_text::kSectionHeaders, hHeaders);
    for (const std::string& strName : vecNames)
        tree.InsertNode(NodeKind::SectionHeader, strName, hSections);
}

void AddDirectoryNodes(CPeTreeContent& tree, const CPeImage& image) {
    TreeItem hDetails = tree.InsertNode(NodeKind::Group, tree_text::kDirectoryDetails, kTreeRoot);
    if (image.HasExportDirectory()) {
        TreeItem hExports = tree.InsertNode(NodeKind::Group, tree_text::kExportTable, hDetails);
        tree.InsertNode(NodeKind::ExportDirectory,
                        ReadNameText(image.Reader(), image.GetExportDllName()), hExports);
    }

    ImportDllNameList vecDllNames;
    if (image.GetImportDllNames(vecDllNames) > 0) {
        TreeItem hImports = tree.InsertNode(NodeKind::Group, tree_text::kImportTable, hDetails);
        for (std::uint32_t dwName : vecDllNames)
            tree.InsertNode(NodeKind::ImportDescriptor, ReadNameText(image.Reader(), dwName),
                            hImports);
    }

    RelocationBlockList vecBlocks;
    if (image.GetRelocationBlocks(vecBlocks) > 0) {
        TreeItem hRelocations =
            tree.InsertNode(NodeKind::Group, tree_text::kRelocationTable, hDetails);
        for (std::size_t i = 0; i < vecBlocks.size(); ++i)
            tree.InsertNode(NodeKind::RelocationBlock, std::to_string(i + 1), hRelocations);
    }
}
} // namespace

void BuildTree(CPeTreeContent& tree, const CPeImage& image) {
    tree.DeleteAllNodes();
    if (!image.IsLoaded())
        return;
    AddHeaderNodes(tree, image);
    AddDirectoryNodes(tree, image);
    tree.ExpandDefault();
}
