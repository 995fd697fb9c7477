// The classic push-button face in the standard grey scheme: pixel for pixel
// what a player of the time knows as a button.
#include "ButtonFace.h"

#include "Surface.h"

#include <algorithm>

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

// One ring of lines `line` pixels wide: `topLeft` on the top and left,
// `bottomRight` on the others; the bottom-right colour owns both far corners.
void DrawRing(Surface& surface, const Rect& r, int line, std::uint32_t topLeft, std::uint32_t bottomRight,
              const Rect& clip) {
    if (r.IsEmpty()) return;
    surface.Fill(Rect{r.left, r.top, r.right - line, r.top + line}, topLeft, clip);
    surface.Fill(Rect{r.left, r.top, r.left + line, r.bottom - line}, topLeft, clip);
    surface.Fill(Rect{r.left, r.bottom - line, r.right, r.bottom}, bottomRight, clip);
    surface.Fill(Rect{r.right - line, r.top, r.right, r.bottom}, bottomRight, clip);
}

// The focus rectangle inverts every other dot, so it shows on any face and
// two drawings would cancel out, as the system's own does. A dot is `line`
// pixels square.
void DrawFocusDots(Surface& surface, const Rect& r, int line, const Rect& clip) {
    if (r.IsEmpty()) return;
    const Rect visible = Intersect(clip, surface.Bounds());
    // One side's dots, counted along it from its start; the count begins at
    // the parity of the side's corner, so that one-pixel dots keep the
    // parity of x + y all round.
    auto side = [&](const Rect& band, bool horizontal) {
        const Rect cut = Intersect(band, visible);
        const int start = band.left + band.top;
        for (int y = cut.top; y < cut.bottom; ++y) {
            std::uint32_t* row = surface.Row(y);
            for (int x = cut.left; x < cut.right; ++x) {
                const int along = horizontal ? x - band.left : y - band.top;
                if (((along / line + start) & 1) == 0) row[x] ^= 0xFFFFFF;
            }
        }
    };
    const int thick = std::min({line, r.Width(), r.Height()});
    side(Rect{r.left, r.top, r.right, r.top + thick}, true);
    if (r.Height() > thick) side(Rect{r.left, std::max(r.bottom - thick, r.top + thick), r.right, r.bottom}, true);
    const int top = r.top + thick;
    const int bottom = r.bottom - thick;
    if (bottom <= top) return;
    side(Rect{r.left, top, r.left + thick, bottom}, false);
    if (r.Width() > thick) side(Rect{std::max(r.right - thick, r.left + thick), top, r.right, bottom}, false);
}

}  // namespace

void DrawClassicButtonFace(Surface& surface, const Rect& bounds, int line, bool pressed, bool focused,
                           std::string_view caption, const Typeface& font, std::uint32_t textRgb,
                           const Rect& clip) {
    if (bounds.IsEmpty()) return;
    line = std::max(line, 1);
    Rect edge = bounds;
    // The focused button is the one Enter presses: it wears a black frame.
    if (focused) {
        DrawRing(surface, edge, line, kFrame, kFrame, clip);
        edge = Inset(edge, line);
    }
    if (pressed && focused) {
        // Pushed with the frame: one flat shadow line inside it.
        DrawRing(surface, edge, line, kShadow, kShadow, clip);
        surface.Fill(Inset(edge, line), kFace, clip);
    } else if (pressed) {
        DrawRing(surface, edge, line, kShadow, kHighlight, clip);
        DrawRing(surface, Inset(edge, line), line, kDarkShadow, kLight, clip);
        surface.Fill(Inset(edge, 2 * line), kFace, clip);
    } else {
        DrawRing(surface, edge, line, kHighlight, kDarkShadow, clip);
        DrawRing(surface, Inset(edge, line), line, kLight, kShadow, clip);
        surface.Fill(Inset(edge, 2 * line), kFace, clip);
    }

    const int shift = pressed ? line : 0;
    const int textLeft = bounds.left + (bounds.Width() - font.TextWidth(caption)) / 2 + shift;
    const int textTop = bounds.top + (bounds.Height() - font.LineHeight()) / 2 + shift;
    // The caption never paints over the edges, however long it is.
    font.DrawLine(surface, textLeft, textTop, caption, textRgb, Intersect(clip, Inset(edge, 2 * line)));

    if (focused) DrawFocusDots(surface, Inset(bounds, 4 * line), line, clip);
}
