// kf_dpi_change: the game, whose window is told a second after it opens
// that it now stands on a monitor of 192 DPI, as the system tells a window
// dragged there (Wine has one density for all monitors and never does): the
// message with the rectangle the system would suggest, the outer one grown
// by the client's size at the old scale. Then the player plays on.
#include <windows.h>

#include "TApplication.h"
#include "TForm1.h"
#include "TTimer.h"

namespace {

void TellTheNewDensity() {
    HWND window = FindWindowW(L"KistenflitzForm", nullptr);
    RECT outer{};
    RECT client{};
    if (!window || !GetWindowRect(window, &outer) || !GetClientRect(window, &client)) return;
    // From 96 DPI to 192: the client doubles, the frame stays as Wine draws it.
    RECT suggested{outer.left, outer.top, outer.right + client.right, outer.bottom + client.bottom};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
}

}  // namespace

// Built as the program's own WinMain, over the same Win32 entry as the game.
int ProgramWinMain(void* /*hInstance*/, void* /*hPrevInstance*/, char* /*lpCmdLine*/, int /*nCmdShow*/) {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        auto* once = new TTimer(Form1);
        once->SetInterval(1000);
        once->SetOnTimer([once](TObject* /*Sender*/) {
            once->SetEnabled(false);
            TellTheNewDensity();
        });
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    }
    return 0;
}
