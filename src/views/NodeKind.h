#pragma once
// The kind of a structure tree node: it selects the node's view, its detail
// lists and its context menu (views/NodeKindRegistry.h). A value without an
// entry, such as one read from the dump tool's command line, reaches the
// dispatch as it is and is reported there.

enum class NodeKind : int {
    Group = 0,
    DosHeader = 1,
    NtHeaders = 2,
    FileHeader = 3,
    OptionalHeader = 4,
    DataDirectories = 5,
    SectionHeader = 6,
    ImportDescriptor = 7,
    ExportDirectory = 8,
    RelocationBlock = 9,
    DelayImportDescriptor = 10,
    BoundImportDirectory = 11,
    TlsDirectory = 12,
    DebugDirectory = 13,
    LoadConfigDirectory = 14,
    RichHeader = 15,
    ResourceDirectory = 16, // index: the node's place in the resource walk
    ResourceData = 17,      // index: as for ResourceDirectory
    Certificate = 18,       // index: the record's place in the table
    ComDescriptor = 19,
    ExceptionTable = 20, // the PE32+ exception table (.pdata)
    // What the file is, the last top-level node.
    FileInformation = 21,
};

// The number the log and the dump tool show for a kind (nVar).
constexpr int KindNumber(NodeKind eKind) {
    return static_cast<int>(eKind);
}
