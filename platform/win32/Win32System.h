// The system seam over the Win32 API, for the Windows program. No Windows
// types here: the widget layer never sees <windows.h>.
#pragma once

#include <memory>
#include <string>

#include "System.h"

std::unique_ptr<System> CreateWin32System();

// Creates the application window: never seen, captioned `title`, with the
// icon MAINICON; it owns the main window and carries the program's taskbar
// entry. Done by the entry before the program's own WinMain runs; the first
// window opened creates it too when nobody did. `system` is a Win32 seam.
void OpenApplicationWindow(System& system, const std::string& title);
