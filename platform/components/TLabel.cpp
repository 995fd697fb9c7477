// Label drawing: fill, then the laid-out caption lines.
#include "TLabel.h"

#include "ComponentHost.h"
#include "Surface.h"

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {}

void TLabel::TextChanged() {
    linesValid_ = false;
    Invalidate();
}

void TLabel::SetCaption(std::string value) {
    if (value == caption_) return;
    caption_ = std::move(value);
    TextChanged();
}

void TLabel::SetAlignment(TAlignment value) {
    if (value == alignment_) return;
    alignment_ = value;
    TextChanged();
}

void TLabel::SetWordWrap(bool value) {
    if (value == wordWrap_) return;
    wordWrap_ = value;
    TextChanged();
}

void TLabel::SetTransparent(bool value) {
    if (value == transparent_) return;
    transparent_ = value;
    Invalidate();
}

TColor TLabel::Color() const {
    return parentColor_ && Parent() ? Parent()->Color() : color_;
}

void TLabel::SetColor(TColor value) {
    // Storing a colour of its own turns the parent's colour off, even when
    // it is the colour the label already held under the parent's.
    if (value == color_ && !parentColor_) return;
    const TColor shown = Color();
    parentColor_ = false;
    color_ = value;
    if (Color() != shown) Invalidate();
}

void TLabel::SetParentColor(bool value) {
    if (value == parentColor_) return;
    parentColor_ = value;
    Invalidate();
}

void TLabel::SetAutoSize(bool value) { autoSize_ = value; }

void TLabel::SetParentFont(bool value) {
    if (value == parentFont_) return;
    parentFont_ = value;
    if (parentFont_ && TakeParentFont(Font)) FontChanged();
}

void TLabel::FontChanged() {
    Font.Changed();
    TextChanged();
}

void TLabel::Paint(Surface& surface, const Rect& clip) {
    const DeviceScale& scale = Parent()->Scale();
    const Rect bounds = scale.ToDevice(BoundsRect());
    if (!transparent_) surface.Fill(bounds, Color(), clip);
    if (caption_.empty()) return;
    // Laid out in device pixels with the font at its device size, as a
    // system lays out text for a dense screen.
    const Typeface& font = Font.Resolve(ComponentHost::Required().Seam(), scale);
    if (!linesValid_ || linesWidth_ != bounds.Width() || linesScale_ != scale) {
        lines_ = LayOutText(caption_, font, bounds.Width(), alignment_, wordWrap_);
        linesValid_ = true;
        linesWidth_ = bounds.Width();
        linesScale_ = scale;
    }
    for (const TextLine& line : lines_)
        font.DrawLine(surface, bounds.left + line.x, bounds.top + line.y, line.text, Font.Color, clip);
}
