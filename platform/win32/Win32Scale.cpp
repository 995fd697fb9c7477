// DPI queries, looked up at run time so that the program also starts on a
// system without them (and imports nothing beyond USER32 for them).
#include "Win32Scale.h"

namespace {

template <class Function> Function User32(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32"), name)));
}

}  // namespace

UINT SystemDpi() {
    static const auto dpiForSystem = User32<UINT(WINAPI*)()>("GetDpiForSystem");
    if (dpiForSystem) {
        if (const UINT dpi = dpiForSystem()) return dpi;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

UINT WindowDpi(HWND window) {
    static const auto dpiForWindow = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (dpiForWindow && window) {
        if (const UINT dpi = dpiForWindow(window)) return dpi;
    }
    return SystemDpi();
}

RECT OuterForClient(const RECT& client, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi = User32<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT outer = client;
    if (!adjustForDpi || !adjustForDpi(&outer, style, FALSE, exStyle, dpi)) {
        outer = client;
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    }
    return outer;
}
