#pragma once
// The field list: owns the loaded image and turns each of its structures into
// rows of text, one view per tree node kind, plus the detail lists.

#include "image/PeImage.h"
#include "listctrl/ListFindState.h"
#include "listctrl/SortListCtrl.h"
#include "views/FieldRow.h"
#include "views/FieldTable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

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
    // Directories beyond the three above, and the Rich header.
    DelayImportDescriptor = 10,
    BoundImportDirectory = 11,
    TlsDirectory = 12,
    DebugDirectory = 13,
    LoadConfigDirectory = 14,
    RichHeader = 15,
    // Resources, certificates and the .NET header, after the further directories.
    ResourceDirectory = 16, // index: the node's place in the resource walk
    ResourceData = 17,      // index: as for ResourceDirectory
    Certificate = 18,       // index: the record's place in the table
    ComDescriptor = 19,
    // The exception table of a PE32+ image.
    ExceptionTable = 20,
    // After the PE32+ kind (20): what the file is, the last top-level node.
    FileInformation = 21,
};

// The list-view extended styles the field list sets (grid lines, full-row select).
inline constexpr std::uint32_t kListExStyleGridLines = 0x01;
inline constexpr std::uint32_t kListExStyleFullRowSelect = 0x20;

class CPeListCtrl : public CSortListCtrl {
public:
    CPeListCtrl() = default;
    ~CPeListCtrl() override;

    CPeImage& GetImage() { return m_peImage; }
    const CPeImage& GetImage() const { return m_peImage; }

    // Empties the list, sets the field columns for nVar and fills its view.
    int ShowView(int nVar, int nIndex);
    void InitFieldColumns(int nVar);
    void AddFieldRow(const FieldRow& row);
    // The rows of a field table over the structure at record, none without
    // one. Returns their number.
    int ShowFieldTable(std::optional<std::uint64_t> record, FieldPlace ePlace,
                       std::span<const FieldDef> fields);
    // Called once by the main dialog after start-up; nothing to do here.
    virtual bool InitControl() { return true; }

    // Empties the list, sets the detail columns of nKind and fills its list.
    int ShowDetailList(int nKind, int nIndex, int nSelector);
    void SetDetailColumns(int nKind);

    // The extended style the Win32 list view takes after each view; the Qt view
    // draws the same look by itself.
    std::uint32_t GetExtendedStyle() const { return m_dwExStyle; }

    // One view per node kind; each returns its row count.
    int ShowDosHeader();
    int ShowNtHeaders();
    int ShowFileHeader();
    int ShowOptionalHeader();
    int ShowDataDirectory();
    int ShowSectionHeader(int nIndex);
    int ShowImportDescriptor(int nIndex);
    int ShowExportDirectory();
    int ShowRelocationBlock(int nIndex);
    int ShowDelayImportDescriptor(int nIndex);
    int ShowBoundImportDirectory();
    int ShowTlsDirectory();
    int ShowDebugDirectory(int nIndex);
    int ShowLoadConfigDirectory();
    int ShowRichHeader();
    int ShowResourceDirectory(int nIndex);
    int ShowResourceData(int nIndex);
    int ShowCertificate(int nIndex);
    int ShowComDescriptor();
    int ShowExceptionTable();
    int ShowFileInformation();

    // Detail lists.
    int ShowThunkList(int nIndex, int nSelector);
    int ShowExportFunctionList();
    int ShowRelocationEntryList(int nIndex);
    int ShowDelayThunkList(int nIndex, int nSelector);
    int ShowTlsCallbackList();
    int ShowLoadConfigTableList(int nSelector);
    int ShowResourceContentList(int nIndex);
    int ShowMetadataRootList();
    // A detail list that a limit cut ends in a row saying so: its last cell
    // holds the text, the others are empty. It counts as no entry.
    void AddWalkCutRow(const WalkCut& cut);

    // Whether the file information view reads every byte for the file's
    // hashes; the dump's --all leaves them out unless asked.
    void SetFileHashesComputed(bool bComputed) { m_bFileHashes = bComputed; }

    // What the list commands act on, and the find dialog's last settings.
    CListFindState m_findState;

private:
    CPeImage m_peImage;
    std::uint32_t m_dwExStyle = 0;
    bool m_bFileHashes = true;
};
