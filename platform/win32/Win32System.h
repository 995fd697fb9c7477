// The system seam over the Win32 API, for the Windows program. No Windows
// types here: the widget layer never sees <windows.h>.
#pragma once

#include <memory>
#include <string>

#include "System.h"

// The seam with its application window open and shown: never seen,
// captioned `applicationTitle`, with the icon MAINICON; it owns the main
// window and carries the program's taskbar entry, from before the program's
// WinMain runs until the seam goes. Throws an Exception when it cannot.
std::unique_ptr<SystemSeam> CreateWin32Seam(const std::string& applicationTitle);

// The program file's path as the system gives it (UTF-16), in UTF-8.
std::string Win32ProgramPath();
