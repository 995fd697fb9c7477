// The program's entry as the widget layer calls it: creates the main window
// and runs the game until it closes. Always returns 0.
#pragma once

int WinMain(void* hInstance, void* hPrevInstance, char* lpCmdLine, int nCmdShow);
