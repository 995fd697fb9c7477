// Resource tables made inside a test: descriptions as text, tiny bitmaps.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "LittleEndian.h"
#include "Resources.h"

class TestResources {
public:
    TestResources& Add(std::string name, std::vector<std::uint8_t> bytes) {
        names_.push_back(std::move(name));
        data_.push_back(std::move(bytes));
        // Built from the stored elements, since the parameters have been moved from and end with
        // this call.
        entries_.push_back({names_.back(), data_.back()});
        // Growing entries_ may move its storage, so the table is made anew after each addition.
        table_ = ResourceTable(entries_);
        return *this;
    }
    TestResources& AddText(std::string name, std::string_view text) {
        return Add(std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    const ResourceTable& Table() const { return table_; }

private:
    // A deque that grows at its end leaves its elements where they are, so references to earlier
    // names and data stay valid; a vector would move them.
    std::deque<std::string> names_;
    std::deque<std::vector<std::uint8_t>> data_;
    std::vector<ResourceEntry> entries_;
    ResourceTable table_;
};

// An uncompressed 24-bit bitmap; `rgb` holds width*height 0xRRGGBB pixels,
// top row first.
inline std::vector<std::uint8_t> MakeBitmap24(int width, int height, const std::vector<std::uint32_t>& rgb) {
    // Rounds a row up to a multiple of 4 bytes: 30 pixels take 90 bytes and become 92, while 4
    // pixels take 12 and stay 12.
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * height);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The pixels follow 54 header bytes, so a 4 x 2 picture makes a file of 54 + 24 = 78 bytes.
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // A positive height means the bottom row is stored first, so the top-down input is walked
    // backwards.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = rgb[static_cast<std::size_t>(y * width + x)];
            // Blue goes first, then green and red: 0x3060F0 is written as F0 60 30.
            out.push_back(static_cast<std::uint8_t>(p));
            out.push_back(static_cast<std::uint8_t>(p >> 8));
            out.push_back(static_cast<std::uint8_t>(p >> 16));
        }
        for (int pad = width * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

inline std::vector<std::uint8_t> MakeSolidBitmap(int width, int height, std::uint32_t rgb) {
    return MakeBitmap24(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), rgb));
}
