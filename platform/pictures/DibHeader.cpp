// Reading the information header shared by bitmaps and icons.
#include "DibHeader.h"

#include <string>

#include "DibPalette.h"

namespace {
constexpr std::uint32_t kSmallestSize = 40;
}  // namespace

DibHeader ReadDibHeader(const ByteReader& reader, std::size_t offset, std::string_view name) {
    const std::string part(name);
    // The size field is checked on its own first, because the length of the rest depends on it.
    reader.Require(offset, 4, "Größe des " + part + "s");
    DibHeader header;
    header.size = reader.U32(offset);
    if (header.size < kSmallestSize) reader.Fail(part + " mit " + Number(header.size) + " Byte wird nicht unterstützt");
    // With at least 40 bytes assured, this one check covers all the fixed offsets below, the last
    // field read ending at byte 36.
    reader.Require(offset, header.size, part);
    header.width = reader.I32(offset + 4);
    header.height = reader.I32(offset + 8);
    header.planes = reader.U16(offset + 12);
    header.bitCount = reader.U16(offset + 14);
    header.compression = reader.U32(offset + 16);
    header.imageSize = reader.U32(offset + 20);
    header.colorsUsed = reader.U32(offset + 32);
    return header;
}
