// The screen's density as the system states it: a window's DPI (96 is a
// device scale of 1) and the frame around a client area at a given DPI.
// The per-monitor functions exist from Windows 10 on; before, and where
// the system lacks them, the system's one DPI stands for every window.
#pragma once

#include <windows.h>

inline constexpr UINT kBaseDpi = 96;

// The DPI of the whole system: that of the screen the program started on.
UINT SystemDpi();
// The DPI of the monitor the window is on.
UINT WindowDpi(HWND window);
// The outer rectangle around `client` for a window of that style at `dpi`.
RECT OuterForClient(const RECT& client, DWORD style, DWORD exStyle, UINT dpi);
