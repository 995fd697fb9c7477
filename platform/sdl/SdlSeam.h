// The SDL seam's class, shared by the files of this folder alone: the
// seam's entries (SdlSystem.cpp), its windows (SdlWindows.cpp), their pixels
// (SdlPixels.cpp) and SDL's events turned into the seam's (SdlEvents.cpp).
// It names SDL types, which nothing outside platform/sdl sees.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FontFileBytes.h"
#include "SdlScale.h"
#include "System.h"

// The family name the message font goes by: no installed family, so that
// only the box's own face answers to it.
inline constexpr const char* kMessageFamily = "Kistenflitz-Meldungsschrift";

// Whether `bytes` of address space can still be had. Xlib and xcb do not
// survive every failed allocation (an assertion ends the program), so X is
// not asked to start or to open a window where that little is left.
bool AddressSpaceFree(std::size_t bytes);

class SdlSeam final : public SystemSeam {
public:
    SdlSeam();
    SdlSeam(const SdlSeam&) = delete;
    SdlSeam& operator=(const SdlSeam&) = delete;
    ~SdlSeam() override;

    // SdlSystem.cpp
    std::uint64_t NowMs() override;
    std::int64_t CalendarSeconds() override;
    std::string ProgramPath() override;
    int PixelsPerInch() override;
    Size ScreenSize() override;
    DoubleClickRule DoubleClick() override;
    void RequestScale(double scale) override;
    std::unique_ptr<Typeface> OpenTypeface(const FontRequest& request) override;
    FontRequest MessageFont() override;
    void StartVideo(const std::string& className);

    // SdlWindows.cpp
    double WindowScale(WindowHandle handle) override;
    WindowHandle OpenWindow(const WindowSettings& settings) override;
    FrameExtents RevealWindow(WindowHandle handle) override;
    void PlaceWindow(WindowHandle handle, int outerLeft, int outerTop) override;
    Rect WindowBounds(WindowHandle handle) override;
    void ActivateWindow(WindowHandle handle) override;
    void DisposeWindow(WindowHandle handle) override;

    // SdlPixels.cpp
    bool LendWindowPixels(WindowHandle handle, Surface& surface, int width, int height) override;
    void Present(WindowHandle handle, const Surface& surface, std::span<const Rect> areas) override;

    // SdlEvents.cpp
    bool PollEvent(SystemEvent& event) override;
    bool WaitEvent(SystemEvent& event, std::optional<std::uint64_t> deadlineMs) override;

private:
    struct Window {
        WindowHandle handle = 0;
        SDL_Window* window = nullptr;
        FrameExtents frame;
        // Our memory surface as SDL sees it, made again only when its pixels move.
        SDL_Surface* source = nullptr;
        const void* sourcePixels = nullptr;
        // The window's own pixels, while the form paints straight into them.
        const void* lentPixels = nullptr;
        double scale = 1.0;  // device pixels per logical pixel
        bool presented = false;  // a frame has been sent: there is one to send again
        // Until the window shows, what the form presents waits for it: the
        // window shows with it, in the same moment as it maps.
        bool revealed = false;
        const Surface* firstFrame = nullptr;
        // The main window's border hints, asked for when it was made and set
        // as it first shows.
        bool fixedBorderPending = false;
        // Wayland: the window's own renderer and the texture of the form's
        // pixels at the output's density. The window is sized in the
        // compositor's points: pointScale points per logical pixel (the
        // player's --scale), and scale is that times the output's scale.
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        double pointScale = 1.0;
    };

    // SdlSystem.cpp
    static bool IsDriver(const char* name);

    // SdlWindows.cpp
    void StartRenderer(Window& record);
    static double OutputDensity(const Window& record);
    Window* Find(WindowHandle handle);
    SDL_Window* WindowOf(WindowHandle handle);
    static FrameExtents AwaitFrame(SDL_Window* window, const FrameExtents* before);
    static void SetIcon(SDL_Window* window, const Image& icon);
    const DesktopScale& Desktop();
    bool RefineByXResources(SDL_Window* window);
    double FittingScale(int clientWidth, int clientHeight);

    // SdlPixels.cpp
    void PresentThroughRenderer(Window& record, const Surface& surface, std::span<const Rect> areas);
    SDL_Surface* SourceFor(Window& record, const Surface& surface);
    void PresentAgainOnWayland(const SDL_WindowEvent& windowEvent);

    // SdlEvents.cpp
    static bool ReportEndSignal(SystemEvent& event);
    bool Translate(const SDL_Event& sdlEvent, SystemEvent& event);
    bool ReportDensityChange(const SDL_WindowEvent& windowEvent, SystemEvent& event);

    std::shared_ptr<const FontFileBytes> messageFace_;
    std::unique_ptr<Typeface> heldMessageTypeface_;
    std::vector<Window> windows_;
    std::vector<SDL_Rect> updated_;
    std::optional<double> fittedScale_;
    std::optional<double> requestedScale_;
    std::optional<DesktopScale> desktop_;
    bool desktopAwaitsXResources_ = false;
    bool videoStarted_ = false;
    bool fontconfigStarted_ = false;
    bool wayland_ = false;
    std::uint64_t tickOffset_ = 0;
    std::uint64_t lastNow_ = 0;
};
