// The list logic over rows of any text: columns from a spec text, column
// clicks that sort, find in both directions with every option, and copy.

#include "ListInput.h"
#include "RenderAll.h"

#include "cmn/oxl_Log.h"
#include "listctrl/ListCopy.h"
#include "listctrl/ListFind.h"
#include "listctrl/SortListCtrl.h"

#include <string>
#include <vector>

namespace {
// When the input's spec text names no column: the widest list the viewer has.
constexpr const char* kFallbackColumns = "a, 60; b, 120; c, 70; d, 130; e, 130; f, 120;";

// A click index from a control byte; one before and one past the columns included.
int ClickColumn(std::uint8_t byClick, int nColumns) {
    return static_cast<int>(byClick % (nColumns + 2)) - 1;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t cbData) {
    const CListInput input = DecodeListInput(pData, cbData);
    CSortListCtrl list;
    list.SetColumnSpec(input.m_strColumnSpec);
    if (list.ColumnCount() == 0)
        list.SetColumnSpec(kFallbackColumns);
    for (const std::vector<std::string>& vecRow : input.m_vecRows)
        list.AddRow(vecRow);

    const int nColumns = list.ColumnCount();
    for (std::uint8_t byClick : input.m_arrClicks)
        list.OnColumnClick(ClickColumn(byClick, nColumns));

    CListFindState state;
    state.OnFindRequest(input.m_strPattern, (input.m_byOptions & CListInput::kSearchUp) == 0,
                        (input.m_byOptions & CListInput::kMatchCase) != 0,
                        (input.m_byOptions & CListInput::kWholeWord) != 0);
    state.OnRightClick(static_cast<int>(input.m_arrClicks[0] % (list.RowCount() + 2)) - 1,
                       ClickColumn(input.m_arrClicks[1], nColumns));
    for (int nStep = 0; nStep <= list.RowCount(); ++nStep)
        if (!FindNext(state, list.Rows(), nColumns))
            break;

    std::vector<int> vecSelected;
    for (std::uint8_t byClick : input.m_arrClicks)
        vecSelected.push_back(static_cast<int>(byClick % (list.RowCount() + 2)) - 1);
    CopyRowsText(list.Rows(), nColumns, vecSelected);
    CopyCellText(list.Rows(), state.m_nCurItem, state.m_nCurSubItem);
    ExerciseListLogic(list, input.m_byOptions);
    return 0;
}
