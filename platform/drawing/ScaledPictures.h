// The pictures of a window at its device scale: each scaled once, when it
// is first drawn at that scale, and kept, so that a repaint only copies.
#pragma once

#include <cstdint>
#include <vector>

#include "DeviceScale.h"
#include "Geometry.h"
#include "Image.h"
#include "TPicture.h"

class ScaledPictures {
public:
    // The pictures a window shows at once, with room to spare; beyond these
    // the least recently drawn one goes.
    static constexpr std::size_t kCapacity = 16;
    static constexpr std::uint64_t kPixelBudget = std::uint64_t{16} << 20;

    ScaledPictures() { entries_.reserve(kCapacity); }

    // `picture` as a control shows it, `shown` logical pixels large (its own
    // size, or the size it is stretched to), at `scale`: the picture itself
    // at 1; else first stretched to `shown` as the logical screen shows it,
    // then resampled by area to Length(shown), once. So at a whole-number
    // scale the result is the exact repetition of what scale 1 shows. A
    // picture too large to keep (beyond the budget) is the picture itself,
    // to be stretched by dropping and repeating as at 1. Once a picture's
    // scaled form is kept, its own pixels are let go of (ReleasePixels).
    // The reference holds until the next call.
    const Image& At(const TPicture& picture, Size shown, const DeviceScale& scale);
    // After a change of scale nothing kept is of use.
    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        TPicture source;  // held, so that its address names no other picture meanwhile
        Size shown;
        DeviceScale scale;
        Image scaled;
        std::uint64_t lastUse = 0;
    };
    std::uint64_t PixelsKept() const;

    std::vector<Entry> entries_;
    std::uint64_t uses_ = 0;
};
