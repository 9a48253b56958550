#include "image/PeImage.h"
#include "views/DirectoryText.h"
#include "views/PeTreeContent.h"
#include "views/PeTreeMoreNodes.h"
#include "views/PeTreeResourceNodes.h"

#include <string>
#include <vector>

namespace {
// A DLL name is a file name, and no loader accepts one longer than MAX_PATH;
// the cap keeps a name without terminator from pulling in a whole section.
// A name with no zero before the buffer's end shows what there is.
constexpr CNameRule kDllNodeName{260, NameCut::Keep};

// Empty for no position.
std::string NodeName(const CImageReader& reader, ImagePos pos) {
    return pos ? ReadNameText(reader, *pos, kDllNodeName) : std::string();
}

// The DLLs and the blocks are lists in the tree: one that a limit cut ends in
// a node saying so, a group without a view.
void AddWalkCutNode(CPeTreeContent& tree, const WalkCut& cut, TreeItem hParent) {
    if (cut)
        tree.InsertNode(NodeKind::Group, WalkCutText(*cut), hParent);
}

TreeItem AddHeaderNodes(CPeTreeContent& tree, const CPeImage& image) {
    TreeItem hHeaders = tree.InsertNode(NodeKind::Group, tree_text::kHeaders, kTreeRoot);
    tree.InsertNode(NodeKind::DosHeader, tree_text::kDosHeader, hHeaders);
    TreeItem hNt = tree.InsertNode(NodeKind::NtHeaders, tree_text::kNtHeaders, hHeaders);
    tree.InsertNode(NodeKind::FileHeader, tree_text::kFileHeader, hNt);
    TreeItem hOptional = tree.InsertNode(NodeKind::OptionalHeader, tree_text::kOptionalHeader, hNt);
    tree.InsertNode(NodeKind::DataDirectories, tree_text::kDataDirectories, hOptional);

    std::vector<std::string> vecNames;
    if (image.GetSectionNames(vecNames) > 0) {
        TreeItem hSections = tree.InsertNode(NodeKind::Group, tree_text::kSectionHeaders, hHeaders);
        for (const std::string& strName : vecNames)
            tree.InsertNode(NodeKind::SectionHeader, strName, hSections);
    }
    return hHeaders;
}

TreeItem AddDirectoryNodes(CPeTreeContent& tree, const CPeImage& image) {
    TreeItem hDetails = tree.InsertNode(NodeKind::Group, tree_text::kDirectoryDetails, kTreeRoot);
    if (image.HasExportDirectory()) {
        TreeItem hExports = tree.InsertNode(NodeKind::Group, tree_text::kExportTable, hDetails);
        tree.InsertNode(NodeKind::ExportDirectory,
                        NodeName(image.Reader(), image.GetExportDllName()), hExports);
    }

    ImportDllNameList vecDllNames;
    WalkCut importCut;
    if (image.GetImportDllNames(vecDllNames, &importCut) > 0) {
        TreeItem hImports = tree.InsertNode(NodeKind::Group, tree_text::kImportTable, hDetails);
        for (std::uint32_t dwName : vecDllNames)
            tree.InsertNode(NodeKind::ImportDescriptor, NodeName(image.Reader(), dwName), hImports);
        AddWalkCutNode(tree, importCut, hImports);
    }

    RelocationBlockList vecBlocks;
    WalkCut blockCut;
    if (image.GetRelocationBlocks(vecBlocks, &blockCut) > 0) {
        TreeItem hRelocations =
            tree.InsertNode(NodeKind::Group, tree_text::kRelocationTable, hDetails);
        for (std::size_t i = 0; i < vecBlocks.size(); ++i)
            tree.InsertNode(NodeKind::RelocationBlock, std::to_string(i + 1), hRelocations);
        AddWalkCutNode(tree, blockCut, hRelocations);
    }
    return hDetails;
}
} // namespace

void BuildTree(CPeTreeContent& tree, const CPeImage& image) {
    tree.DeleteAllNodes();
    if (!image.IsLoaded())
        return;
    const TreeItem hHeaders = AddHeaderNodes(tree, image);
    AddRichHeaderNode(tree, image, hHeaders);
    const TreeItem hDetails = AddDirectoryNodes(tree, image);
    // Further directories in data directory order: resources (2) and
    // certificates (4) before those of AddMoreDirectoryNodes (6 to 13), the
    // .NET header (14) after them.
    AddResourceNodes(tree, image, hDetails);
    AddCertificateNodes(tree, image, hDetails);
    AddMoreDirectoryNodes(tree, image, hDetails);
    AddComDescriptorNodes(tree, image, hDetails);
    tree.InsertNode(NodeKind::FileInformation, tree_text::kFileInformation, kTreeRoot);
    tree.ExpandDefault();
}
