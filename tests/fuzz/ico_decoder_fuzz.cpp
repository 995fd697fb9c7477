// Fuzzes the icon decoder: a picture of width x height pixels or an
// EInvalidGraphic, nothing else.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Exception.h"
#include "FuzzCheck.h"
#include "IcoDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Image image = DecodeIco(std::span<const std::uint8_t>(data, size));
        if (image.width <= 0 || image.height <= 0 || image.width > 256 || image.height > 256 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
            FuzzFinding("an icon decoded to a picture whose pixels do not match its size");
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
