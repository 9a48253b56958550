#pragma once
// The third argument of CPeListCtrl::ShowDetailList, fixed by the menu command.

// Which thunk array of an import descriptor the thunk list shows.
enum class ThunkSelector : int {
    FirstThunk = 1,         // the import address table
    OriginalFirstThunk = 2, // the import name table
};

// The export and relocation lists take no selector.
inline constexpr int kNoDetailSelector = 0;
