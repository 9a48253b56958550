#include "views/PeTreeMoreNodes.h"

#include "image/BoundImportWalk.h"
#include "image/DebugWalk.h"
#include "image/DelayImportWalk.h"
#include "image/ExceptionWalk.h"
#include "image/LoadConfigWalk.h"
#include "image/RichHeader.h"
#include "image/TlsWalk.h"
#include "views/DebugTypeName.h"
#include "views/DirectoryText.h"
#include "views/Formatting.h"

#include <string>

namespace {
// A list in the tree that a limit cut ends in a node saying so, a group
// without a view, as the DLLs and the blocks do.
void AddWalkCutNode(CPeTreeContent& tree, const WalkCut& cut, TreeItem hParent) {
    if (cut)
        tree.InsertNode(NodeKind::Group, WalkCutText(*cut), hParent);
}

void AddDebugNodes(CPeTreeContent& tree, const CPeImage& image, TreeItem hDetails) {
    if (!GetDebugDirectory(image))
        return;
    TreeItem hDebug = tree.InsertNode(NodeKind::Group, tree_text::kDebugData, hDetails);
    // Filled by the count below and read after the loop, so the notice comes behind the entries.
    WalkCut cut;
    const std::int32_t nCount = GetDebugEntryCount(image, &cut);
    for (std::int32_t i = 0; i < nCount; ++i) {
        // The entry is dereferenced unchecked, so this relies on every index below the count
        // having one. The type can still be unreadable, and such an entry keeps its node with a
        // placeholder, so nodes and entries stay in step.
        auto type = GetDebugType(image, *GetDebugEntry(image, i));
        tree.InsertNode(NodeKind::DebugDirectory,
                        type ? DebugTypeName(*type) : std::string(kUnreadableCell), hDebug);
    }
    AddWalkCutNode(tree, cut, hDebug);
}

// A group with the one node of a directory that is a single structure.
void AddSingleNode(CPeTreeContent& tree, ImagePos directory, const char* pszGroup, NodeKind nKind,
                   const char* pszText, TreeItem hDetails) {
    // The position serves only as a test for presence; the node itself does not carry it.
    if (!directory)
        return;
    TreeItem hGroup = tree.InsertNode(NodeKind::Group, pszGroup, hDetails);
    tree.InsertNode(nKind, pszText, hGroup);
}

void AddDelayImportNodes(CPeTreeContent& tree, const CPeImage& image, TreeItem hDetails) {
    if (!GetDelayImportDirectory(image))
        return;
    TreeItem hDelay = tree.InsertNode(NodeKind::Group, tree_text::kDelayImportTable, hDetails);
    DelayDescriptorList descriptors;
    WalkCut cut;
    GetDelayImportDescriptors(image, descriptors, &cut);
    for (std::uint32_t dwDescriptor : descriptors) {
        // An unreadable name field still gives a node, so the n-th node stays the n-th descriptor.
        auto name = GetDelayFieldRva(image, dwDescriptor, pe::delay_descriptor::kDllNameRva);
        tree.InsertNode(NodeKind::DelayImportDescriptor,
                        name ? ReadNameText(image.Reader(), *name, kSymbolName)
                             : std::string(kUnreadableCell),
                        hDelay);
    }
    AddWalkCutNode(tree, cut, hDelay);
}
} // namespace

void AddRichHeaderNode(CPeTreeContent& tree, const CPeImage& image, TreeItem hHeaders) {
    if (FindRichHeader(image.Reader()))
        tree.InsertNode(NodeKind::RichHeader, tree_text::kRichHeader, hHeaders);
}

void AddMoreDirectoryNodes(CPeTreeContent& tree, const CPeImage& image, TreeItem hDetails) {
    // PE32+ only, so a PE32 tree stays as it was.
    AddSingleNode(tree, GetExceptionDirectory(image), tree_text::kExceptionTable,
                  NodeKind::ExceptionTable, tree_text::kRuntimeFunctions, hDetails);
    AddDebugNodes(tree, image, hDetails);
    const bool bPe32Plus = image.IsLoaded() && IsPe32Plus(image.Reader());
    AddSingleNode(tree, GetTlsDirectory(image), tree_text::kTlsTable, NodeKind::TlsDirectory,
                  bPe32Plus ? tree_text::kTlsDirectory64 : tree_text::kTlsDirectory, hDetails);
    AddSingleNode(
        tree, GetLoadConfigDirectory(image), tree_text::kLoadConfig, NodeKind::LoadConfigDirectory,
        bPe32Plus ? tree_text::kLoadConfigDirectory64 : tree_text::kLoadConfigDirectory, hDetails);
    AddSingleNode(tree, GetBoundImportDirectory(image), tree_text::kBoundImportTable,
                  NodeKind::BoundImportDirectory, tree_text::kBoundImportDirectory, hDetails);
    AddDelayImportNodes(tree, image, hDetails);
}
