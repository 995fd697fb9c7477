// PNG encoding: signature, IHDR, one IDAT holding a zlib stream of stored
// deflate blocks, IEND.
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace art {
namespace {

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data, not the length.
    PutBigEndian32(out, Crc32(std::span(out).subspan(typeStart)));
}

// The image rows, each behind filter type 0 (none).
std::vector<std::uint8_t> FilteredRows(const PixelMap& map) {
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(map.height) * (1 + 4 * static_cast<std::size_t>(map.width)));
    for (int y = 0; y < map.height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < map.width; ++x) {
            const std::optional<Rgb>& pixel = map.At(x, y);
            rows.insert(rows.end(), {pixel ? pixel->red : std::uint8_t{0}, pixel ? pixel->green : std::uint8_t{0},
                                     pixel ? pixel->blue : std::uint8_t{0}, pixel ? std::uint8_t{255} : std::uint8_t{0}});
        }
    }
    return rows;
}

std::vector<std::uint8_t> ZlibStored(std::span<const std::uint8_t> data) {
    constexpr std::size_t kLargestBlock = 65535;  // a stored block's length field is 16 bits
    std::vector<std::uint8_t> out{0x78, 0x01};    // deflate, 32 KiB window, no dictionary, check bits
    std::size_t at = 0;
    do {
        const std::size_t length = std::min(kLargestBlock, data.size() - at);
        const bool last = at + length == data.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00, padded to the byte
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < data.size());
    PutBigEndian32(out, Adler32(data));
    return out;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = c & 1 ? 0xEDB88320u ^ c >> 1 : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ crc >> 8;
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : bytes) {
        a = (a + byte) % kModulus;
        b = (b + a) % kModulus;
    }
    return b << 16 | a;
}

std::vector<std::uint8_t> EncodePng(const PixelMap& map) {
    if (map.width <= 0 || map.height <= 0 || map.width > 1 << 14 || map.height > 1 << 14)
        throw std::runtime_error("PNG: picture of " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                                 " pixels");
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian32(header, static_cast<std::uint32_t>(map.width));
    PutBigEndian32(header, static_cast<std::uint32_t>(map.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a sample, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", ZlibStored(FilteredRows(map)));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace art
