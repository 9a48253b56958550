#pragma once
// Puts a text on the desktop's clipboard as plain text.

#include <string_view>

class QWidget;

// Does nothing without an owner window: only a list that exists copies.
// The text is UTF-8; an empty text still replaces what the clipboard held.
void CopyTextToClipboard(const QWidget* pOwner, std::string_view strText);
