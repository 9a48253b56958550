#pragma once
// The column widths of the column spec texts are pixels of the fonts the
// dialog templates name ("MS Shell Dlg" and "宋体" at 9 points), whose Latin
// letters, digits and blanks are all 6 pixels wide. In another font a width
// grows or shrinks by the ratio of the average letter widths, as the dialog
// layout converts dialog units, so the texts the widths were made for fit and
// the columns keep their proportions.

#include <string_view>

// The letters measured; their advance in the templates' fonts.
inline constexpr std::string_view kColumnScaleSample =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
inline constexpr int kTemplateSampleWidth = 6 * static_cast<int>(kColumnScaleSample.size());

// The column spec's width times nSampleWidth / kTemplateSampleWidth, rounded to the
// nearest pixel; the column spec's width itself when the sample has no width.
int ScaleColumnWidth(int nSpecWidth, int nSampleWidth);
