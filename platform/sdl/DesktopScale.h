// The device scale of a Linux desktop, as its toolkits read it: the first
// source that gives one wins. Plain values in, so that the rule is tested
// without a display; SdlSystem gathers them.
#pragma once

#include <optional>
#include <string>

struct DesktopScaleSources {
    std::optional<double> requested;  // the command line's --scale
    const char* gdkScale = nullptr;   // GDK_SCALE: whole numbers only, as GTK reads it
    const char* qtScaleFactor = nullptr;  // QT_SCALE_FACTOR: any positive number
    std::optional<double> xftDpi;     // the X resource Xft.dpi
};

struct DesktopScale {
    double scale = 1.0;
    std::string source;  // "--scale", "GDK_SCALE", "QT_SCALE_FACTOR", "Xft.dpi" or "" for none
};

// Unset, empty or unreadable sources are passed over; Xft.dpi counts in
// steps of 96 pixels per inch (192 is 2, 144 is 1.5). None: scale 1.
DesktopScale ChooseDesktopScale(const DesktopScaleSources& sources);

// A number greater than 0 spelt out wholly ("2", "1.25"); none otherwise.
std::optional<double> PositiveNumber(const char* text);

// The device scale a window opens at: the largest of `desired` and the
// steps below it (1.75, 1.5, 1.25, 1) at which its client of `clientWidth`
// x `clientHeight` logical pixels, with `frameWidth` x `frameHeight` device
// pixels of window frame around it, fits the work area (the screen less
// its panels, in device pixels). Never below 1 on that account: a window
// too large even at 1 keeps 1 (a desired scale below 1 is kept as it is).
// An empty work area (none known) keeps `desired`.
double FitScale(double desired, int clientWidth, int clientHeight, int frameWidth, int frameHeight, int workWidth,
                int workHeight);
