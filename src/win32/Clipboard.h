#pragma once
// The clipboard as text: the UTF-8 text goes there as CF_UNICODETEXT, which
// the system also offers as CF_TEXT to programs that ask for that.

#include <windows.h>

#include <string>
#include <string_view>

// Nothing happens without an owner window; a clipboard that cannot be opened
// or memory that cannot be had copies nothing, in silence.
void CopyTextToClipboard(HWND hOwner, std::string_view strText);
// The clipboard's CF_UNICODETEXT as UTF-8; empty when there is none.
std::string ReadClipboardText(HWND hOwner);
