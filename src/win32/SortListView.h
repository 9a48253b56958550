#pragma once
// A report-mode list view with owner data over a CSortListCtrl: the control
// holds no texts, it asks the core for the cells it paints, so a list of
// 100 000 rows shows at once. Heading clicks sort in the core; the clicked
// headings draw themselves with the core's geometry (CSortHeaderCtrl).

#include "listctrl/SortListCtrl.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

class CSortListView : public CListObserver {
public:
    CSortListView() = default;
    ~CSortListView() override;
    CSortListView(const CSortListView&) = delete;
    CSortListView& operator=(const CSortListView&) = delete;

    // Binds the dialog's list view to the list; the list must outlive the binding.
    void Attach(HWND hList, CSortListCtrl& list);
    void Detach();

    HWND GetSafeHwnd() const { return m_hList; }
    HWND GetHeader() const;
    CSortListCtrl* List() const { return m_pList; }

    // Notifications from the list view, passed on by its dialog; true when handled.
    bool OnNotify(const NMHDR& hdr, LRESULT& lResult);

    // Draws an owner-drawn heading of this list; false for any other item.
    bool OnDrawItem(const DRAWITEMSTRUCT& item);

    // The rows the control shows selected, in row order.
    std::vector<int> SelectedRows() const;
    void SelectRow(int nRow, bool bSelected);
    // Every row at once; the focus does not move.
    void SelectAll();
    void ClearSelection();

    // Between these the control learns the row count once, at the end: a view
    // that adds its rows one by one would otherwise resize the control each time.
    void BeginBulkChange();
    void EndBulkChange();

    void OnListChanging(const ListChange& change) override;
    void OnListChanged(const ListChange& change) override;

protected:
    // Messages of the list view window itself; false passes them on.
    virtual bool OnListMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

private:
    static LRESULT CALLBACK ListProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR uIdSubclass, DWORD_PTR dwRefData);
    void OnGetDispInfo(NMLVDISPINFOW& info);
    void SetEveryRowSelected(bool bSelected);
    // Stops the painting of the list and its header; false, doing nothing,
    // while the list is hidden. ResumeRedraw paints them again.
    bool StopRedraw();
    void ResumeRedraw();
    void SyncCountOutsideBulkChange();
    int SampleWidth() const;
    void InsertColumns(int nFirst, int nLast);
    void RemoveColumns(int nFirst, int nLast);
    void SyncItemCount();
    void SyncOwnerDrawHeadings();
    void FitColumns(bool bNewColumns);

    HWND m_hList = nullptr;
    CSortListCtrl* m_pList = nullptr;
    int m_nBulkDepth = 0;
    bool m_bCountChanged = false;
    bool m_bRedrawStopped = false;
    bool m_bHeaderRedrawStopped = false;
    unsigned m_uFittedColumnSet = 0;
};

// A bulk change of one list for as long as it lives.
class CListBulkChange {
public:
    explicit CListBulkChange(CSortListView& view) : m_view(view) { m_view.BeginBulkChange(); }
    ~CListBulkChange() { m_view.EndBulkChange(); }
    CListBulkChange(const CListBulkChange&) = delete;
    CListBulkChange& operator=(const CListBulkChange&) = delete;

private:
    CSortListView& m_view;
};
