#pragma once
// The main dialog's template (dialog 102): its size and the places of its
// controls in dialog units. The dialog lays itself out from these alone.

#include "qt/listctrl/DialogUnits.h"

// The template's client area and font.
inline constexpr int kDialogWidthUnits = 515;
inline constexpr int kDialogHeightUnits = 285;
inline constexpr int kDialogFontPoints = 9;
// The combo box's template height includes its drop-down list.
inline constexpr int kComboHeightUnits = 126;
inline constexpr int kComboFieldHeightUnits = 14;

inline constexpr DialogRect kOpenButtonRect{7, 5, 50, 14};
inline constexpr DialogRect kPathComboRect{65, 5, 162, kComboFieldHeightUnits};
inline constexpr DialogRect kAnalyzeButtonRect{234, 5, 50, 14};
inline constexpr DialogRect kTaskManagerButtonRect{293, 5, 50, 14};
inline constexpr DialogRect kAboutButtonRect{458, 5, 50, 14};
inline constexpr DialogRect kTreeRect{7, 26, 101, 242};
inline constexpr DialogRect kListRect{113, 26, 395, 241};
inline constexpr DialogRect kStatusRect{7, 270, 501, 12};
