// The device scale of a Linux desktop, as its toolkits read it: the first
// source that gives one wins. Plain values in, so that the rule is tested
// without a display; SdlSeam gathers them.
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

