#pragma once
// File names are bytes, which need not be UTF-8 (archives made on Chinese
// Windows unpack with GBK names); the window's texts are UTF-16. A byte that
// is not part of valid UTF-8 travels through the text as the lone surrogate
// U+DC80 + byte, so every path comes back to the open call as the bytes it
// was, and shows as U+FFFD where it cannot be shown.

#include <string>
#include <string_view>

// Valid UTF-8 decoded; every other byte escaped, one at a time.
std::u16string PathBytesToText(std::string_view svBytes);
// The bytes PathBytesToText took the text from; a lone surrogate that is no
// escape becomes U+FFFD.
std::string PathTextToBytes(std::u16string_view svText);
// The text to show: each escaped byte as U+FFFD, as a lossy decoder shows it.
std::u16string PathDisplayText(std::u16string_view svText);

// A path as a file dialog that decodes names lossily hands it back (UTF-8,
// every undecodable byte of a name turned into U+FFFD), turned back into the
// bytes of the file it names: a component that does not exist is replaced by
// the one entry of its directory that displays alike. The path itself when it
// exists, or when no entry or several entries match.
std::string ResolveDisplayedPath(const std::string& strPath);
