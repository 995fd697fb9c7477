// The information header of a device-independent bitmap, as bitmap files
// and the images inside icons both store it: read once, for both decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ByteReader.h"

struct DibHeader {
    std::uint32_t size = 0;  // 40, or more for later versions, which only add fields
    std::int32_t width = 0;
    std::int32_t height = 0;  // as stored: negative is top row first; an icon's covers its mask too
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
};

// Reads the header at `offset`; `name` is what the messages call it
// ("Infokopf", "Bildkopf"). Throws EInvalidGraphic for a header shorter
// than 40 bytes or one that runs past the data. The fields' values are the
// decoder's to check.
DibHeader ReadDibHeader(const ByteReader& reader, std::size_t offset, std::string_view name);
