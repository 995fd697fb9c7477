// Lower case as a locale-independent mapping gives it, for the application
// title: the Latin letters with their diacritics, Greek and Cyrillic, one
// character at a time, whatever the program's locale says.
#pragma once

#include <string>
#include <string_view>

// The small letter of `character`, or `character` itself when it has none.
char32_t LowerCaseOf(char32_t character);
// `utf8` with every character after the first lowered; bytes that do not
// form a character of UTF-8 are kept as they are.
std::string LowerAllButFirst(std::string_view utf8);

// `bytes` as valid UTF-8: each byte that starts no well-formed character
// becomes U+FFFD, so that what the system is told as UTF-8 is UTF-8.
std::string ValidUtf8(std::string_view bytes);
