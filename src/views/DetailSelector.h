#pragma once
// The third argument of CPeListCtrl::ShowDetailList, fixed by the menu command.

// Which thunk array of an import descriptor the thunk list shows.
// A delay-load descriptor's lists take the same two: its import address table
// and its import name table.
enum class ThunkSelector : int {
    FirstThunk = 1,         // the import address table
    OriginalFirstThunk = 2, // the import name table
};

// Which table of the load configuration its list shows.
enum class LoadConfigTable : int {
    SafeSehHandlers = 1,  // SEHandlerTable
    GuardCfFunctions = 2, // GuardCFFunctionTable
};

// The export, relocation and TLS callback lists take no selector.
inline constexpr int kNoDetailSelector = 0;
