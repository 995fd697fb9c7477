// Fuzzes the bitmap decoder as the program uses it: the check when the
// form is read either refuses with EInvalidGraphic or passes a bitmap whose
// pixels, decoded when first shown, match its size, all opaque, and whose
// stored rows, where it has them, show the same; nothing else.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Exception.h"
#include "FuzzCheck.h"
#include "Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const Picture picture(Picture::Format::Bitmap, bytes);
        if (picture.Width() <= 0 || picture.Height() <= 0) FuzzFinding("a bitmap passed the check with no pixels");
        try {
            const Image& image = picture.Pixels();
            if (image.width != picture.Width() || image.height != picture.Height() ||
                image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
                FuzzFinding("a bitmap decoded to a picture whose pixels do not match its size");
            for (const Pixel pixel : image.pixels)
                if (AlphaOf(pixel) != 0xFF) FuzzFinding("a bitmap pixel came out transparent");
            // Stored rows, where it has them, lie within the bytes (the
            // sanitizer sees every read) and show the decoded pixels.
            if (const IndexedPixels* rows = picture.StoredRows()) {
                if (rows->width != image.width || rows->height != image.height)
                    FuzzFinding("a bitmap's stored rows do not match its size");
                for (int y = 0; y < rows->height; ++y)
                    for (int x = 0; x < rows->width; ++x)
                        if (rows->At(x, y) != image.At(x, y)) FuzzFinding("a bitmap's stored rows show other pixels");
            }
        } catch (const Exception&) {
            FuzzFinding("a bitmap the check passed was refused when decoded");
        }
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
