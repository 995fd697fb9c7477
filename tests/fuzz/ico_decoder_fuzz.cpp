// Fuzzes the icon decoder as the program uses it: the check when the icon
// is read either refuses with EInvalidGraphic or passes an icon whose
// pixels, decoded when first needed, match its size; nothing else.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Exception.h"
#include "FuzzCheck.h"
#include "Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const Picture picture(Picture::Format::Icon, bytes);
        if (picture.Width() <= 0 || picture.Height() <= 0 || picture.Width() > 256 || picture.Height() > 256)
            FuzzFinding("an icon passed the check with a size outside 1 to 256");
        try {
            const Image& image = picture.Pixels();
            if (image.width != picture.Width() || image.height != picture.Height() ||
                image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
                FuzzFinding("an icon decoded to a picture whose pixels do not match its size");
        } catch (const Exception&) {
            FuzzFinding("an icon the check passed was refused when decoded");
        }
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
