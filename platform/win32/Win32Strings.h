// UTF-8, as the widget layer holds every text, to and from the UTF-16 of
// the Win32 API's wide functions.
#pragma once

#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
