// Fuzzes the bitmap decoder: a picture of width x height pixels or an
// EInvalidGraphic, nothing else.
#include <cstddef>
#include <cstdint>
#include <span>

#include "BmpDecoder.h"
#include "Exception.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Image image = DecodeBmp(std::span<const std::uint8_t>(data, size));
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
            FuzzFinding("a bitmap decoded to a picture whose pixels do not match its size");
        for (const Pixel pixel : image.pixels)
            if (AlphaOf(pixel) != 0xFF) FuzzFinding("a bitmap pixel came out transparent");
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
