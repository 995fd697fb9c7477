// kf_artconv: turns renders and pixel maps into the stored forms of the
// game's artwork (run by tools/art/render.sh), and the icon into the
// desktop's icon files (run by the build for installing).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "FixedPalette.h"
#include "IconReader.h"
#include "IconWriter.h"
#include "OwnPalette.h"
#include "PixelMap.h"
#include "PngWriter.h"
#include "Ppm.h"
#include "Reduce.h"
#include "Strips.h"

namespace {

constexpr art::Rgb kParcelBackground{0, 115, 0};
// The renders carry the background exactly, but a little slack keeps
// anti-aliasing noise at the flat area from costing palette entries.
constexpr int kParcelBackgroundTolerance = 3;

int Usage() {
    std::cerr << "usage:\n"
                 "  kf_artconv photo  RENDER.ppm FACTOR OUT.bmp   reduce, dither to the fixed palette, 8 bpp\n"
                 "  kf_artconv parcel RENDER.ppm FACTOR OUT.bmp   reduce, own palette around (0,115,0), RLE8\n"
                 "  kf_artconv icon   MAP.txt OUT.ico             32 x 32 pixel map to a 4 bpp icon\n"
                 "  kf_artconv motif  MAP.txt SCALE OUT.ppm       pixel map to an image map for POV-Ray\n"
                 "  kf_artconv combine OUT.ppm ROWS STRIP.ppm...  join strip renders of ROWS rows each\n"
                 "  kf_artconv png    ICON.ico SIDE OUT.png       the icon at SIDE x SIDE, nearest neighbour, mask as alpha\n"
                 "  kf_artconv maskable ICON.ico SIDE RRGGBB OUT.png  the icon enlarged by a whole number into the\n"
                 "                                            middle of an opaque SIDE x SIDE square of colour RRGGBB\n";
    return 2;
}

int Factor(const std::string& text) {
    const int value = std::atoi(text.c_str());
    if (value < 1 || value > 64) throw std::invalid_argument("factor '" + text + "' is not between 1 and 64");
    return value;
}

int Side(const std::string& text) {
    const int value = std::atoi(text.c_str());
    if (value < 1 || value > 1024) throw std::invalid_argument("side '" + text + "' is not between 1 and 1024");
    return value;
}

art::Rgb Colour(const std::string& text) {
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw std::invalid_argument("colour '" + text + "' is not RRGGBB");
    const unsigned long value = std::stoul(text, nullptr, 16);
    return art::Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                    static_cast<std::uint8_t>(value)};
}

std::string ReadText(const std::string& path) {
    const auto bytes = art::ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    try {
        if ((command == "photo" || command == "parcel") && argc == 5) {
            const art::RgbImage render = art::ParsePpm(art::ReadFileBytes(argv[2]));
            const art::RgbImage reduced = art::ReduceByBox(render, Factor(argv[3]));
            const auto bytes = command == "photo"
                                   ? art::EncodeBmp8(art::DitherToFixedPalette(reduced))
                                   : art::EncodeBmpRle8(art::QuantiseAroundBackground(reduced, kParcelBackground,
                                                                                      kParcelBackgroundTolerance));
            art::WriteFileBytes(argv[4], bytes);
        } else if (command == "icon" && argc == 4) {
            art::WriteFileBytes(argv[3], art::EncodeIcon(art::ParsePixelMap(ReadText(argv[2]))));
        } else if (command == "png" && argc == 5) {
            const int side = Side(argv[3]);
            const art::PixelMap icon = art::ParseIcon(art::ReadFileBytes(argv[2]));
            art::WriteFileBytes(argv[4], art::EncodePng(art::ScaleNearest(icon, side, side)));
        } else if (command == "maskable" && argc == 6) {
            const int side = Side(argv[3]);
            const art::PixelMap icon = art::ParseIcon(art::ReadFileBytes(argv[2]));
            // Whole-number enlargement keeps the pixels square; the picture
            // covers at most 56 % of the side, the part every mask shows.
            const int factor = std::max(1, side * 56 / 100 / std::max(icon.width, icon.height));
            const art::PixelMap large = art::ScaleNearest(icon, icon.width * factor, icon.height * factor);
            art::WriteFileBytes(argv[5], art::EncodePng(art::OnSquare(large, side, Colour(argv[4]))));
        } else if (command == "combine" && argc >= 5) {
            const int rows = std::atoi(argv[3]);
            std::vector<art::RgbImage> strips;
            for (int i = 4; i < argc; ++i) strips.push_back(art::ParsePpm(art::ReadFileBytes(argv[i])));
            art::WriteFileBytes(argv[2], art::EncodePpm(art::CombineStrips(strips, rows)));
        } else if (command == "motif" && argc == 5) {
            const art::PixelMap map = art::ParsePixelMap(ReadText(argv[2]));
            art::WriteFileBytes(argv[4], art::EncodePpm(art::PixelMapToImage(map, Factor(argv[3]))));
        } else {
            return Usage();
        }
    } catch (const std::exception& error) {
        std::cerr << "kf_artconv " << command << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
