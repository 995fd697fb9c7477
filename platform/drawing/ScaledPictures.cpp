// The scaled-picture cache: a short list searched per paint, no allocation
// once a picture has been scaled.
#include "ScaledPictures.h"

#include <algorithm>

#include "ImageScaling.h"

namespace {
// At returns a reference, so the answer to a null picture has to be an object that outlives the
// call.
const Image kNoPicture;

// Widened before multiplying, so that large sizes cannot overflow int; a side of zero or less
// counts as no pixels.
std::uint64_t PixelsOf(int width, int height) {
    return width > 0 && height > 0 ? std::uint64_t(width) * std::uint64_t(height) : 0;
}
}  // namespace

std::uint64_t ScaledPictures::PixelsKept() const {
    std::uint64_t pixels = 0;
    for (const Entry& entry : entries_) pixels += PixelsOf(entry.scaled.width, entry.scaled.height);
    return pixels;
}

const Image& ScaledPictures::At(const TPicture& picture, Size shown, const DeviceScale& scale) {
    if (!picture) return kNoPicture;
    if (scale.IsOne() || picture->IsEmpty()) return picture->Pixels();
    ++uses_;
    for (Entry& entry : entries_)
        if (entry.source == picture && entry.shown == shown && entry.scale == scale) {
            entry.lastUse = uses_;
            return entry.scaled;
        }
    const Size device{scale.Length(shown.width), scale.Length(shown.height)};
    const std::uint64_t needed = PixelsOf(device.width, device.height);
    if (device.width <= 0 || device.height <= 0 || needed > kPixelBudget) return picture->Pixels();

    // Pictures no one else holds any more go first, then the least recently drawn.
    std::erase_if(entries_, [](const Entry& entry) { return entry.source.use_count() == 1; });
    while (!entries_.empty() && (entries_.size() >= kCapacity || PixelsKept() + needed > kPixelBudget))
        entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                        [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
    Entry entry;
    entry.source = picture;
    entry.shown = shown;
    entry.scale = scale;
    // Scaled straight from the picture's own pixels, which then go: the
    // scaled form is the one kept, and a later need of the 1x decodes again.
    entry.scaled = ScaleImageByArea(picture->Pixels(), shown.width, shown.height, device.width, device.height);
    picture->ReleasePixels();
    entry.lastUse = uses_;
    entries_.push_back(std::move(entry));
    return entries_.back().scaled;
}
