// The browser's system seam: windows are canvases in frames of the page
// (WebWindows.cpp, WebPixels.cpp), input comes from the page's listeners
// through a queue, and the wait sleeps through Asyncify until a listener or
// the deadline wakes it (WebEvents.cpp). Here: the clocks, the screen and
// the text. Thin by design: the widget layer does all the bookkeeping.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>

#include "WebBridge.h"
#include "WebSeam.h"
#include "WebTypeface.h"

WebSeam::~WebSeam() { kf_program_ended(); }

// performance.now(): monotonic, and the clock the page stamps input with.
std::uint64_t WebSeam::NowMs() { return static_cast<std::uint64_t>(emscripten_get_now()); }

std::int64_t WebSeam::CalendarSeconds() {
    return static_cast<std::int64_t>(std::floor(emscripten_date_now() / 1000.0));
}

std::string WebSeam::ProgramPath() {
    char buffer[1024] = {};
    kf_program_path(buffer, sizeof buffer);
    return buffer;
}

// A CSS pixel is a 96th of an inch whatever the screen: the layout's own unit.
int WebSeam::PixelsPerInch() { return 96; }

// The page's viewport stands for the screen.
Size WebSeam::ScreenSize() {
    int size[2] = {};
    kf_screen_size(size);
    return Size{size[0], size[1]};
}

// The page cannot read the system's settings; these are the values the
// program's players know from the system it was made for.
DoubleClickRule WebSeam::DoubleClick() { return DoubleClickRule{500, 4, 4}; }

std::unique_ptr<Typeface> WebSeam::OpenTypeface(const FontRequest& request) { return OpenWebTypeface(request); }

// A message box's size on the system the program was made for, in the
// page's sans-serif.
FontRequest WebSeam::MessageFont() { return FontRequest{"sans-serif", -12}; }

// A page always has somewhere to draw: this seam never throws ENoDisplay.
std::unique_ptr<SystemSeam> CreateNativeSeam() { return std::make_unique<WebSeam>(); }
