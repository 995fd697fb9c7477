// The browser's seam, for the files of this folder only: the class and the
// entries each file supplies (WebSystem.cpp, WebWindows.cpp, WebEvents.cpp,
// WebPixels.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "System.h"

class WebSeam final : public SystemSeam {
public:
    WebSeam() = default;
    WebSeam(const WebSeam&) = delete;
    WebSeam& operator=(const WebSeam&) = delete;
    // The program ends with its system: the page says so.
    ~WebSeam() override;

    // WebSystem.cpp
    std::uint64_t NowMs() override;
    std::int64_t CalendarSeconds() override;
    std::string ProgramPath() override;
    int PixelsPerInch() override;
    Size ScreenSize() override;
    DoubleClickRule DoubleClick() override;
    std::unique_ptr<Typeface> OpenTypeface(const FontRequest& request) override;
    FontRequest MessageFont() override;

    // WebWindows.cpp
    WindowHandle OpenWindow(const WindowSettings& settings) override;
    FrameExtents RevealWindow(WindowHandle window) override;
    void PlaceWindow(WindowHandle window, int outerLeft, int outerTop) override;
    Rect WindowBounds(WindowHandle window) override;
    double WindowScale(WindowHandle window) override;
    void ActivateWindow(WindowHandle window) override;
    void DisposeWindow(WindowHandle window) override;

    // WebPixels.cpp
    void Present(WindowHandle window, const Surface& surface, std::span<const Rect> areas) override;

    // WebEvents.cpp
    bool PollEvent(SystemEvent& event) override;
    bool WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) override;

private:
    std::vector<std::uint32_t> canvasPixels_;  // one area in the canvas's byte order
};
