// The program's icons as the system takes them: MAINICON from the program
// file's resources, and a window's own icon made from a decoded picture.
#pragma once

#include <windows.h>

#include "Image.h"

// MAINICON at the size the system asks for; the system's own icon when the
// program file has none.
HICON LoadMainIcon(int size);

// A 0xAARRGGBB picture as an icon; null when the system makes none.
HICON IconFromImage(const Image& image);
