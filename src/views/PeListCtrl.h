#pragma once
// The field list: shows the rows of one view or detail list of a document
// (views/Views.h), with the columns its kind's registry entry gives. The
// document is its owner's; the list only reads it.

#include "document/PeDocument.h"
#include "listctrl/ListFindState.h"
#include "listctrl/SortListCtrl.h"
#include "views/FieldRow.h"
#include "views/NodeKind.h"

#include <cstdint>
#include <string>

class CViewRows;

// The list-view extended styles the field list sets (grid lines, full-row select).
inline constexpr std::uint32_t kListExStyleGridLines = 0x01;
inline constexpr std::uint32_t kListExStyleFullRowSelect = 0x20;

// What the field list is filled with, for any place that takes rows: the
// columns of a kind's view or detail list, and its rows. Each reports a kind
// without that list in the log as the field list does: the spec is then
// empty (null) and no row is added.
std::string FieldColumnSpec(NodeKind nVar);
int FillView(const CPeDocument& document, NodeKind nVar, int nIndex, CViewRows& out);
const char* DetailColumnSpec(NodeKind nKind);
int FillDetailList(const CPeDocument& document, NodeKind nKind, int nIndex, int nSelector,
                   CViewRows& out);

class CPeListCtrl : public CSortListCtrl {
public:
    explicit CPeListCtrl(const CPeDocument& document) : m_document(document) {}

    // The document whose views the list shows.
    const CPeDocument& Document() const { return m_document; }

    // Empties the list, sets the field columns for nVar and fills its view.
    int ShowView(NodeKind nVar, int nIndex);
    void InitFieldColumns(NodeKind nVar);
    void AddFieldRow(const FieldRow& row);
    // Called once by the main dialog after start-up; nothing to do here.
    virtual bool InitControl() { return true; }

    // Empties the list, sets the detail columns of nKind and fills its list.
    int ShowDetailList(NodeKind nKind, int nIndex, int nSelector);
    void SetDetailColumns(NodeKind nKind);

    // The extended style the Win32 list view takes after each view; the Qt view
    // draws the same look by itself.
    std::uint32_t GetExtendedStyle() const { return m_dwExStyle; }

    // What the list commands act on, and the find dialog's last settings.
    CListFindState m_findState;

private:
    const CPeDocument& m_document;
    std::uint32_t m_dwExStyle = 0;
};
