#pragma once
// The rows of a view or detail list, put into a sortable list.

#include "listctrl/SortListCtrl.h"
#include "views/ViewRows.h"

class CListViewRows final : public CViewRows {
public:
    explicit CListViewRows(CSortListCtrl& list) : m_list(list) {}

    using CViewRows::AddRow;
    int AddRow(std::span<const std::string_view> texts) override { return m_list.AddRow(texts); }
    int ColumnCount() const override { return m_list.ColumnCount(); }
    void ReserveRows(std::size_t nRows) override { m_list.ReserveRows(nRows); }

private:
    CSortListCtrl& m_list;
};
