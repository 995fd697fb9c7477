// The page's side of the browser seam: functions of platform/web/bridge.js,
// called from C++. Plain C types only; no Emscripten header needed to read it.
#pragma once

#include <cstdint>

extern "C" {
// Windows: DOM frames holding one canvas each.
int kf_window_open(int dialog, const char* caption, int width, int height, const std::uint32_t* iconPixels,
                   int iconWidth, int iconHeight, int owner);
void kf_window_reveal(int window, int* frameLeftTopRightBottom);
void kf_window_place(int window, int outerLeft, int outerTop);
void kf_window_bounds(int window, int* leftTopWidthHeight);
// Device pixels per logical pixel: the window's fit to the page times the
// device pixel ratio.
double kf_window_scale(int window);
void kf_window_activate(int window);
void kf_window_dispose(int window);
// Puts width x height pixels, bytes R, G, B, A, at (left, top) of the client area.
void kf_window_present(int window, const std::uint32_t* rgba, int left, int top, int width, int height);
void kf_screen_size(int* widthHeight);

// Input: a queue the page's listeners fill. The fields are those of kf_event_fields.
int kf_event_poll(int* fields);
// Sleeps (through Asyncify) until an event is queued or `timeoutMs` has
// passed (negative: no limit). 1 when an event waits.
int kf_event_wait(double timeoutMs);
// Lets the browser run its own tasks (paint, input) before the program goes
// on, as the wait does but without waiting for anything, once the program
// has run for `sliceMs` since it last woke (0: at once).
int kf_yield(double sliceMs);

// Text through the canvas, in a CSS font such as `bold 35px "Comic Neue"`.
void kf_font_metrics(const char* family, int* unitsEmAscentDescentUnderlineThickness);
int kf_text_width(const char* cssFont, const char* utf8);
// Draws the line with its pen starting at (originX, baseline) of a
// width x height box and writes each pixel's coverage 0..255 to `coverage`.
void kf_text_coverage(const char* cssFont, const char* utf8, int width, int height, int originX, int baseline,
                      std::uint8_t* coverage);

// The path of the program's script, for the application title.
int kf_program_path(char* buffer, int size);
// The program has ended: the page says so and offers another game.
void kf_program_ended();
}

// The layout of kf_event_poll's fields.
enum kf_event_fields {
    kfEventKind,
    kfEventWindow,
    kfEventTime,
    kfEventX,
    kfEventY,
    kfEventButton,
    kfEventKey,
    kfEventShift,
    kfEventWidth,
    kfEventHeight,
    kfEventScaleMillionths,
    kfEventFieldCount
};

// What the page reports, as numbers (page.js uses the same ones).
enum kf_event_kind { kfMouseDown, kfMouseUp, kfKeyDown, kfKeyUp, kfCloseRequest, kfExposed, kfMouseMove, kfFocusLost,
                     kfScaleChanged };
enum kf_event_key { kfKeyEnter, kfKeySpace, kfKeyTab, kfKeyEscape };
