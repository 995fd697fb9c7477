// The colour table of a device-independent bitmap, as bitmaps and icons
// store it: read and checked against the bits per pixel once per picture,
// into a table every index of a byte can look up without a check. Shared
// by the picture decoders.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ByteReader.h"
#include "Image.h"

template <typename Integer>
std::string Number(Integer value) { return std::to_string(value); }

class DibPalette {
public:
    // The entries present; entries past them look up as transparent black.
    std::size_t Size() const { return size_; }
    // Every index the pixels' bits can hold has an entry: nothing to check per pixel.
    bool IsFull(unsigned bitCount) const { return size_ >= (std::size_t{1} << bitCount); }

    Pixel operator[](unsigned index) const { return colors_[index & 0xFF]; }
    // Throws unless `index` names an entry present.
    void Check(const ByteReader& reader, unsigned index) const {
        if (index >= size_) Refuse(reader, index);
    }

private:
    friend DibPalette ReadPalette(const ByteReader&, std::size_t, std::uint32_t, unsigned);
    [[noreturn]] void Refuse(const ByteReader& reader, unsigned index) const;

    std::array<Pixel, 256> colors_{};
    std::size_t size_ = 0;
};

// `colorsUsed` 0 means the full table for `bitCount` (at most 8); more is refused.
DibPalette ReadPalette(const ByteReader& reader, std::size_t offset, std::uint32_t colorsUsed, unsigned bitCount);
