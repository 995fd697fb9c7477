// Picture placement rules of the picture control.
#include "TImage.h"

#include <cstdint>

#include "Surface.h"

TImage::TImage(TComponent* AOwner) : TControl(AOwner) {}

void TImage::SetPicture(TPicture picture) {
    if (picture == picture_) return;
    picture_ = std::move(picture);
    FitToPicture();
    Invalidate();
}

void TImage::SetAutoSize(bool value) {
    if (value == autoSize_) return;
    autoSize_ = value;
    FitToPicture();
}

void TImage::SetStretch(bool value) {
    if (value == stretch_) return;
    stretch_ = value;
    Invalidate();
}

void TImage::SetCenter(bool value) {
    if (value == center_) return;
    center_ = value;
    Invalidate();
}

void TImage::FitToPicture() {
    if (autoSize_ && picture_ && !picture_->IsEmpty())
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
}

Rect TImage::PictureRect() const {
    if (!picture_) return Rect{};
    if (stretch_) return BoundsRect();
    if (center_) {
        // Quotients round toward zero, as C++ division does; 64 bits so that
        // a control far out cannot overflow its picture's corner.
        const std::int64_t left = Left() + (std::int64_t{Width()} - picture_->Width()) / 2;
        const std::int64_t top = Top() + (std::int64_t{Height()} - picture_->Height()) / 2;
        return Rect::FromSize(SaturatedToInt(left), SaturatedToInt(top), picture_->Width(), picture_->Height());
    }
    return Rect::FromSize(Left(), Top(), picture_->Width(), picture_->Height());
}

bool TImage::IsOpaque() const {
    return picture_ && !picture_->IsEmpty() && Intersect(PictureRect(), BoundsRect()) == BoundsRect();
}

void TImage::Paint(Surface& surface, const Rect& clip) {
    if (!picture_) return;
    // The picture as its window's scale shows it: at a fractional scale
    // scaled once and kept, a mapped rectangle a pixel wider or narrower
    // than it repeating or dropping that pixel's column or row.
    const DeviceScale& scale = Parent()->Scale();
    const Rect shown = PictureRect();
    const Rect target = scale.ToDevice(shown);
    const Rect visible = Intersect(clip, scale.ToDevice(BoundsRect()));
    if (scale.IsWhole()) {
        // Every logical pixel is a square of device pixels: drawn straight
        // from the picture's own pixels, with no enlarged copy to keep, and
        // a 256-colour bitmap from its stored rows, with no decoded one.
        const int block = static_cast<int>(scale.Factor());
        if (const IndexedPixels* stored = picture_->StoredRows())
            surface.DrawImage(*stored, target, visible, block);
        else
            surface.DrawImage(picture_->Pixels(), target, visible, block);
        return;
    }
    surface.DrawImage(Parent()->ScaledPicture(picture_, Size{shown.Width(), shown.Height()}), target, visible);
}
