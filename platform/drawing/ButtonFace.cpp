// The classic push-button face in the standard grey scheme: pixel for pixel
// what a player of the time knows as a button.
#include "ButtonFace.h"

#include "Surface.h"

namespace {

constexpr std::uint32_t kFace = 0xC0C0C0;
constexpr std::uint32_t kHighlight = 0xFFFFFF;
constexpr std::uint32_t kLight = 0xDFDFDF;
constexpr std::uint32_t kShadow = 0x808080;
constexpr std::uint32_t kDarkShadow = 0x000000;
constexpr std::uint32_t kFrame = 0x000000;

constexpr Rect Inset(const Rect& r, int by) {
    return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// One ring of one-pixel lines: `topLeft` on the top row and left column,
// `bottomRight` on the others; the bottom-right colour owns both far corners.
void DrawRing(Surface& surface, const Rect& r, std::uint32_t topLeft, std::uint32_t bottomRight,
              const Rect& clip) {
    if (r.IsEmpty()) return;
    surface.Fill(Rect{r.left, r.top, r.right - 1, r.top + 1}, topLeft, clip);
    surface.Fill(Rect{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft, clip);
    surface.Fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight, clip);
    surface.Fill(Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight, clip);
}

// The focus rectangle inverts every other pixel, so it shows on any face and
// two drawings would cancel out, as the system's own does.
void DrawFocusDots(Surface& surface, const Rect& r, const Rect& clip) {
    if (r.IsEmpty()) return;
    const Rect visible = Intersect(clip, surface.Bounds());
    auto invert = [&](int x, int y) {
        if (((x + y) & 1) == 0 && visible.Contains(x, y)) surface.Row(y)[x] ^= 0xFFFFFF;
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        if (r.bottom - 1 > r.top) invert(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 > r.left) invert(r.right - 1, y);
    }
}

}  // namespace

void DrawClassicButtonFace(Surface& surface, const Rect& bounds, bool pressed, bool focused,
                           std::string_view caption, const Typeface& font, std::uint32_t textRgb,
                           const Rect& clip) {
    if (bounds.IsEmpty()) return;
    Rect edge = bounds;
    // The focused button is the one Enter presses: it wears a black frame.
    if (focused) {
        DrawRing(surface, edge, kFrame, kFrame, clip);
        edge = Inset(edge, 1);
    }
    if (pressed && focused) {
        // Pushed with the frame: one flat shadow line inside it.
        DrawRing(surface, edge, kShadow, kShadow, clip);
        surface.Fill(Inset(edge, 1), kFace, clip);
    } else if (pressed) {
        DrawRing(surface, edge, kShadow, kHighlight, clip);
        DrawRing(surface, Inset(edge, 1), kDarkShadow, kLight, clip);
        surface.Fill(Inset(edge, 2), kFace, clip);
    } else {
        DrawRing(surface, edge, kHighlight, kDarkShadow, clip);
        DrawRing(surface, Inset(edge, 1), kLight, kShadow, clip);
        surface.Fill(Inset(edge, 2), kFace, clip);
    }

    const int shift = pressed ? 1 : 0;
    const int textLeft = bounds.left + (bounds.Width() - font.TextWidth(caption)) / 2 + shift;
    const int textTop = bounds.top + (bounds.Height() - font.LineHeight()) / 2 + shift;
    // The caption never paints over the edges, however long it is.
    font.DrawLine(surface, textLeft, textTop, caption, textRgb, Intersect(clip, Inset(edge, 2)));

    if (focused) DrawFocusDots(surface, Inset(bounds, 4), clip);
}
