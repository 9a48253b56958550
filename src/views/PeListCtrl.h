#pragma once
// The field list: turns each structure of a document's image into rows of
// text, one view per tree node kind, plus the detail lists. The document is
// its owner's; the list only reads it.

#include "document/PeDocument.h"
#include "listctrl/ListFindState.h"
#include "listctrl/SortListCtrl.h"
#include "views/FieldRow.h"
#include "views/FieldTable.h"
#include "views/NodeKind.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The list-view extended styles the field list sets (grid lines, full-row select).
inline constexpr std::uint32_t kListExStyleGridLines = 0x01;
inline constexpr std::uint32_t kListExStyleFullRowSelect = 0x20;

class CPeListCtrl : public CSortListCtrl {
public:
    explicit CPeListCtrl(const CPeDocument& document) : m_document(document) {}

    const CPeDocument& Document() const { return m_document; }
    // The document's image, which every view reads.
    const CPeImage& GetImage() const { return m_document.Image(); }

    // Empties the list, sets the field columns for nVar and fills its view.
    int ShowView(NodeKind nVar, int nIndex);
    void InitFieldColumns(NodeKind nVar);
    void AddFieldRow(const FieldRow& row);
    // The rows of a field table over the structure at record, none without
    // one. Returns their number.
    int ShowFieldTable(std::optional<std::uint64_t> record, FieldPlace ePlace,
                       std::span<const FieldDef> fields);
    // Called once by the main dialog after start-up; nothing to do here.
    virtual bool InitControl() { return true; }

    // Empties the list, sets the detail columns of nKind and fills its list.
    int ShowDetailList(NodeKind nKind, int nIndex, int nSelector);
    void SetDetailColumns(NodeKind nKind);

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

    // What the list commands act on, and the find dialog's last settings.
    CListFindState m_findState;

private:
    const CPeDocument& m_document;
    std::uint32_t m_dwExStyle = 0;
};
