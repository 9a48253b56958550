#pragma once
// Everything a user can make the viewer show for one file, done without a
// window: load the bytes, build the tree, show every view and every detail
// list, and on each list sort by every column, search it and copy it. The
// hostile-input tests and the fuzz targets run this over broken images.

#include "listctrl/SortListCtrl.h"

#include <cstddef>
#include <cstdint>

struct CRenderSummary {
    std::int32_t m_nLoad = 0; // what LoadFileBytes returned
    int m_nTreeNodes = 0;
    int m_nLists = 0;           // views and detail lists shown for the tree's nodes
    std::uint64_t m_qwRows = 0; // their rows, all together
    int m_nMostRows = 0;        // rows of the longest
    // The bytes of every tree text and every cell of those lists: what
    // lumvex-dump --all writes, without its separators and captions.
    std::uint64_t m_qwTextBytes = 0;
};

// Which lists the list commands run on. A fuzz target that runs them on one
// list per input, a different one from input to input, gets through many
// more inputs in its time.
enum class ListLogicRuns { EveryList, OneList };

CRenderSummary RenderAll(const std::uint8_t* pData, std::size_t cbData,
                         ListLogicRuns eRuns = ListLogicRuns::EveryList);

// The list commands a user has, over whatever rows the list holds: a click on
// a column header (the same column twice sorts it the other way), a search
// down and one up, and a copy of every row. nTurn picks the column, the
// search text and the options, so that running through the turns reaches
// every column and option.
void ExerciseListLogic(CSortListCtrl& list, int nTurn);
