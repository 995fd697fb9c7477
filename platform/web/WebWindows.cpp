// The browser seam's windows: canvases in frames of the page, opened,
// shown, placed and closed by the page's script (page.js).
#include "WebBridge.h"
#include "WebSeam.h"

WindowHandle WebSeam::OpenWindow(const WindowSettings& settings) {
    const Image* icon = settings.icon && !settings.icon->IsEmpty() ? settings.icon : nullptr;
    const int handle = kf_window_open(settings.kind == WindowKind::ModalDialog ? 1 : 0, settings.caption.c_str(),
                                      settings.clientWidth, settings.clientHeight,
                                      icon ? icon->pixels.data() : nullptr, icon ? icon->width : 0,
                                      icon ? icon->height : 0, static_cast<int>(settings.owner));
    // The start-up would be one long task from the program's first line
    // to its first wait: the browser gets its turn between making the
    // window's contents and showing them (the window is still hidden).
    kf_yield(0);
    return static_cast<WindowHandle>(handle);
}

FrameExtents WebSeam::RevealWindow(WindowHandle window) {
    int frame[4] = {};
    kf_window_reveal(static_cast<int>(window), frame);
    return FrameExtents{frame[0], frame[1], frame[2], frame[3]};
}

void WebSeam::PlaceWindow(WindowHandle window, int outerLeft, int outerTop) {
    kf_window_place(static_cast<int>(window), outerLeft, outerTop);
}

Rect WebSeam::WindowBounds(WindowHandle window) {
    int bounds[4] = {};
    kf_window_bounds(static_cast<int>(window), bounds);
    return Rect::FromSize(bounds[0], bounds[1], bounds[2], bounds[3]);
}

// The window's fit to the page times the device pixel ratio.
double WebSeam::WindowScale(WindowHandle window) { return kf_window_scale(static_cast<int>(window)); }

void WebSeam::ActivateWindow(WindowHandle window) { kf_window_activate(static_cast<int>(window)); }

void WebSeam::DisposeWindow(WindowHandle window) { kf_window_dispose(static_cast<int>(window)); }
