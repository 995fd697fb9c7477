// kf_seam_smoke: the real SDL seam on its own, for the smoke test. A 200x100
// window in one colour with a line of text and a button face; a left click
// inside repaints it in another colour, a right click opens a second window
// (a dialog) and repaints in a third once that is closed, a double-click by
// the seam's time and distance paints a fourth; a close request ends it with 0.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ButtonFace.h"
#include "DoubleClick.h"
#include "Exception.h"
#include "SdlSystem.h"
#include "Surface.h"

namespace {

// Each colour stands for one outcome, so the window's ground shows which action was handled last.
constexpr std::uint32_t kFirstColour = 0x3366CC;
constexpr std::uint32_t kClickedColour = 0xCC6633;
constexpr std::uint32_t kConfirmedColour = 0x33CC66;
constexpr std::uint32_t kDoubleClickColour = 0x9933CC;
constexpr int kWidth = 200;
constexpr int kHeight = 100;
// Nothing in the test takes this long: a stuck program ends itself.
constexpr std::uint64_t kWatchdogMs = 60000;

// A 32x32 icon with a transparent border, to exercise the icon path.
Image MakeIcon() {
    Image icon;
    icon.width = 32;
    icon.height = 32;
    // All 1024 pixels start transparent; the loops then fill only 4..27 in both directions, a
    // square of 24 x 24. Its first pixel has the index 4 * 32 + 4 = 132.
    icon.pixels.assign(32 * 32, MakePixel(0, 0, 0, 0));
    for (int y = 4; y < 28; ++y) {
        for (int x = 4; x < 28; ++x) {
            icon.pixels[static_cast<std::size_t>(y) * 32 + x] = MakePixel(200, 30, 30);
        }
    }
    return icon;
}

void Paint(SystemSeam& system, WindowHandle window, Surface& surface, const Typeface& font, std::uint32_t colour) {
    surface.Fill(surface.Bounds(), colour, surface.Bounds());
    font.DrawLine(surface, 10, 10, "Päckchen", 0xFFFFFF, surface.Bounds());
    DrawClassicButtonFace(surface, Rect::FromSize(100, 55, 90, 36), 1, false, true, "Start", font, 0x000000,
                          surface.Bounds());
    const Rect all = surface.Bounds();
    system.Present(window, surface, std::span<const Rect>(&all, 1));
}

}  // namespace

int main() {
    try {
        auto system = CreateSdlSeam();
        const Image icon = MakeIcon();
        WindowSettings settings;
        settings.caption = "Seam smoke";
        settings.applicationTitle = "kf_seam_smoke";
        settings.clientWidth = kWidth;
        settings.clientHeight = kHeight;
        settings.icon = &icon;
        const WindowHandle window = system->OpenWindow(settings);
        const FrameExtents frame = system->RevealWindow(window);
        const Size screen = system->ScreenSize();
        const int outerWidth = kWidth + frame.left + frame.right;
        const int outerHeight = kHeight + frame.top + frame.bottom;
        system->PlaceWindow(window, std::max((screen.width - outerWidth) / 2, 0),
                            std::max((screen.height - outerHeight) / 2, 0));

        FontRequest request;
        request.name = "Comic Sans MS";
        request.height = -16;
        const auto font = system->OpenTypeface(request);
        Surface surface(kWidth, kHeight);
        std::uint32_t colour = kFirstColour;
        Paint(*system, window, surface, *font, colour);

        const std::uint64_t watchdog = system->NowMs() + kWatchdogMs;
        SystemEvent event;
        DoubleClickTracker doubleClicks;
        bool pressWasDouble = false;
        WindowHandle dialog = 0;
        for (;;) {
            if (!system->WaitEvent(event, watchdog)) {
                std::fprintf(stderr, "kf_seam_smoke: no close request within %llu ms\n",
                             static_cast<unsigned long long>(kWatchdogMs));
                return 2;
            }
            using E = SystemEvent;
            if (!event.Is<E::Quit>() && event.window != window) {
                // The dialog only waits to be closed.
                if (event.window == dialog && event.Is<E::CloseRequest>()) {
                    system->DisposeWindow(dialog);
                    dialog = 0;
                    system->ActivateWindow(window);
                    colour = kConfirmedColour;
                    Paint(*system, window, surface, *font, colour);
                }
                continue;
            }
            if (const auto* down = event.As<E::MouseDown>()) {
                if (down->button != 1) continue;
                pressWasDouble = doubleClicks.Press(&window, event.timeMs, down->x, down->y, system->DoubleClick());
                if (pressWasDouble) {
                    colour = kDoubleClickColour;
                    Paint(*system, window, surface, *font, colour);
                }
            } else if (const auto* up = event.As<E::MouseUp>()) {
                if (!surface.Bounds().Contains(up->x, up->y)) continue;
                if (up->button == 1 && !pressWasDouble) {
                    colour = kClickedColour;
                    Paint(*system, window, surface, *font, colour);
                } else if (up->button == 3 && !dialog) {
                    WindowSettings box;
                    box.kind = WindowKind::ModalDialog;
                    box.caption = "kf_seam_smoke";
                    box.applicationTitle = "kf_seam_smoke";
                    box.clientWidth = 120;
                    box.clientHeight = 60;
                    box.owner = window;
                    dialog = system->OpenWindow(box);
                    system->RevealWindow(dialog);
                    Surface boxSurface(120, 60);
                    boxSurface.Fill(boxSurface.Bounds(), 0xC0C0C0, boxSurface.Bounds());
                    const Rect all = boxSurface.Bounds();
                    system->Present(dialog, boxSurface, std::span<const Rect>(&all, 1));
                }
            } else if (event.Is<E::Exposed>()) {
                Paint(*system, window, surface, *font, colour);
            } else if (event.Is<E::CloseRequest>()) {
                return 0;
            } else if (event.Is<E::Quit>()) {
                return 3;
            }
        }
    } catch (const ENoDisplay& error) {
        std::fprintf(stderr, "kf_seam_smoke: %s\n", error.what());
        return 77;
    } catch (const Exception& error) {
        std::fprintf(stderr, "kf_seam_smoke: %s\n", error.what());
        return 1;
    }
}
