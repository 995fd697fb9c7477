// The way from the icon file to the desktop's PNG icons: reading the icon
// back, nearest-neighbour scaling, and PNG files checked by a reader of the
// tests' own that takes every length, checksum and block apart.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "IconReader.h"
#include "IconWriter.h"
#include "PixelMap.h"
#include "PngWriter.h"
#include "TestBitmap.h"

namespace {

// An empty optional stands for a transparent pixel, so it is tested before the channels are read.
std::string Describe(const std::optional<art::Rgb>& pixel) {
    if (!pixel) return "transparent";
    return "(" + std::to_string(pixel->red) + "," + std::to_string(pixel->green) + "," + std::to_string(pixel->blue) + ")";
}

// A failed ASSERT leaves only this function, not the test that called it, and works only in a
// function returning void. The sizes are compared first because the loop reads both maps within
// the expected bounds.
void ExpectSameMap(const art::PixelMap& expected, const art::PixelMap& got) {
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.height, expected.height);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            ASSERT_EQ(got.At(x, y), expected.At(x, y)) << "pixel " << x << "," << y << ": expected "
                                                       << Describe(expected.At(x, y)) << ", got " << Describe(got.At(x, y));
        }
    }
}

// Ties the binary icon to the text drawing pixel by pixel, so changing one without the other fails
// here.
TEST(IconReader, ReadsTheCommittedIconAsItsDrawing) {
    const art::PixelMap drawing = art::ParsePixelMap(
        [] {
            const auto bytes = arttest::ReadFile(std::string(KF_ART_MAPS_DIR) + "/icon.txt");
            return std::string(bytes.begin(), bytes.end());
        }());
    const art::PixelMap icon = art::ParseIcon(arttest::ReadFile(std::string(KF_ART_DIR) + "/weihnachtsmann.ico"));
    ExpectSameMap(drawing, icon);
}

// Row y is red with a transparent pixel at column y, and the top right corner is blue. An
// upside-down image moves the diagonal and the blue pixel shows mirrored or swapped axes, which
// the diagonal alone would hide.
std::vector<std::uint8_t> SampleIcon() {
    std::string text = "colour . transparent\ncolour R red\ncolour B blue\npixels\n";
    for (int y = 0; y < 32; ++y) {
        std::string row(32, 'R');
        row[static_cast<std::size_t>(y)] = '.';
        if (y == 0) row[31] = 'B';
        text += row + "\n";
    }
    return art::EncodeIcon(art::ParsePixelMap(text));
}

// Offsets into SampleIcon(): the first image starts at 22, its header is 40
// bytes, the palette of 16 follows.
constexpr std::size_t kImage = 22;
// This comes to byte 62, where four-byte entries begin, so entry n starts at 62 + 4 * n.
constexpr std::size_t kPalette = kImage + 40;

// Icon files store numbers with the lowest byte first: 9 becomes 9, 0, 0, 0. The vector must
// already reach at + 4, because nothing is appended.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Each case spoils one field of a valid icon and names a part of the message it should cause. The
// offsets are those of the format: type at 2, image count at 4 and image offset at 18, then
// height, bit count and compression at 8, 14 and 16 in the image header. The height there covers
// colour and mask together, 64 for this icon, so 63 cannot be halved.
TEST(IconReader, RejectsWhatItCannotRead) {
    const struct {
        const char* name;
        void (*spoil)(std::vector<std::uint8_t>&);
        const char* expected;
    } cases[] = {
        {"cursor", [](auto& b) { b[2] = 2; }, "not an icon file"},
        {"no image", [](auto& b) { b[4] = 0; }, "lists no image"},
        {"PNG image", [](auto& b) { b[kImage] = 0x89; }, "stored as PNG"},
        {"true colour", [](auto& b) { b[kImage + 14] = 24; }, "24 bits per pixel"},
        {"compressed", [](auto& b) { b[kImage + 16] = 2; }, "compressed bitmap"},
        {"odd height", [](auto& b) { b[kImage + 8] = 63; }, "even height"},
        {"index past a short palette",
         [](auto& b) {
             // Nine entries stated and stored: red, entry 9, is gone.
             Put32(b, kImage + 32, 9);
             // Cutting entries 9 to 15, 28 bytes, moves the pixel rows up behind entry 8, where a
             // palette of nine places them. The red pixels still say 9, one past the last valid
             // index.
             b.erase(b.begin() + kPalette + 9 * 4, b.begin() + kPalette + 16 * 4);
         },
         "uses palette entry 9 of 9"},
        {"truncated", [](auto& b) { b.resize(b.size() - 1); }, "file ends at byte"},
        {"offset past the end", [](auto& b) { Put32(b, 18, 100000); }, "file ends at byte"},
    };
    for (const auto& sample : cases) {
        // Built anew for each case, so the damage from one cannot reach the next.
        std::vector<std::uint8_t> bytes = SampleIcon();
        sample.spoil(bytes);
        try {
            art::ParseIcon(bytes);
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << sample.name << ": expected an error containing '" << sample.expected << "', got none";
        } catch (const std::runtime_error& error) {
            // Only a part of the message is compared, so the rest of its wording may change. An
            // exception not derived from std::runtime_error is not caught here and ends the test.
            EXPECT_NE(std::string(error.what()).find(sample.expected), std::string::npos)
                << sample.name << ": expected '" << sample.expected << "', got '" << error.what() << "'";
        }
    }
}

TEST(IconReader, TakesTransparencyFromTheMaskAndColoursFromThePalette) {
    const art::PixelMap icon = art::ParseIcon(SampleIcon());
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    EXPECT_EQ(Describe(icon.At(0, 0)), "transparent");
    EXPECT_EQ(Describe(icon.At(31, 31)), "transparent");
    EXPECT_EQ(Describe(icon.At(31, 0)), "(0,0,255)") << "top right, stored in the last colour row";
    // If the rows were read upside down, this pixel would be the transparent one from the top
    // left.
    EXPECT_EQ(Describe(icon.At(0, 31)), "(255,0,0)");
}

// A one-row map whose pixel x has red x, so a scaled row tells which old
// pixel each new one took.
std::vector<int> ScaledRow(int from, int to) {
    art::PixelMap row;
    row.width = from;
    row.height = 1;
    // The width may be 256 at most, since beyond that the red values repeat and a source is no
    // longer unique.
    for (int x = 0; x < from; ++x) row.pixels.push_back(art::Rgb{static_cast<std::uint8_t>(x), 0, 0});
    const art::PixelMap scaled = art::ScaleNearest(row, to, 1);
    std::vector<int> sources;
    // Reading the red channel directly needs an opaque pixel, which holds because the row above
    // contains no transparent one.
    for (int x = 0; x < scaled.width; ++x) sources.push_back(scaled.At(x, 0)->red);
    return sources;
}

// New pixel i has its centre at (i + 0.5) * from / to in the old row, and the old pixel there is
// taken. From 3 to 2 the centres are 0.75 and 2.25, so pixels 0 and 2. From 4 to 2 they are 1 and
// 3, exactly on edges, where the left neighbours 0 and 2 win.
TEST(ScaleNearest, TakesThePixelUnderEachNewCentre) {
    const struct {
        int from, to;
        std::vector<int> expected;
    } cases[] = {
        {4, 8, {0, 0, 1, 1, 2, 2, 3, 3}},
        {2, 6, {0, 0, 0, 1, 1, 1}},
        {4, 4, {0, 1, 2, 3}},
        {4, 2, {0, 2}},                  // centres on edges: the left pixel
        {32, 16, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
        {2, 3, {0, 0, 1}},               // the middle centre sits on the edge
        {4, 6, {0, 0, 1, 2, 2, 3}},
        {3, 2, {0, 2}},
        {5, 1, {2}},
    };
    for (const auto& sample : cases) {
        EXPECT_EQ(ScaledRow(sample.from, sample.to), sample.expected) << sample.from << " to " << sample.to;
    }
}

// The factors differ, 2 across and 3 down, so swapped axes cannot pass. The transparent pixels lie
// on a diagonal and must grow into blocks like the coloured ones.
TEST(ScaleNearest, KeepsTransparencyAndScalesRowsLikeColumns) {
    art::PixelMap map;
    map.width = 2;
    map.height = 2;
    map.pixels = {std::nullopt, art::Rgb{1, 2, 3}, art::Rgb{4, 5, 6}, std::nullopt};
    const art::PixelMap scaled = art::ScaleNearest(map, 4, 6);
    ASSERT_EQ(scaled.width, 4);
    ASSERT_EQ(scaled.height, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Whole division finds the source: new pixel (3, 2) comes from (3 / 2, 2 / 3) = (1,
            // 0).
            const std::optional<art::Rgb>& expected = map.At(x / 2, y / 3);
            EXPECT_EQ(scaled.At(x, y), expected) << "pixel " << x << "," << y << ": expected " << Describe(expected)
                                                 << ", got " << Describe(scaled.At(x, y));
        }
    }
    EXPECT_THROW(art::ScaleNearest(map, 0, 4), std::runtime_error);
}

// The picture is 2 by 1 on a square of 5, so three columns are left over, one to the left and two
// to the right, and four rows, two on each side. Its transparent second pixel lands at (2, 2) and
// must take the ground colour.
TEST(OnSquare, CentresThePictureAndFillsTheRestOpaque) {
    art::PixelMap map;
    map.width = 2;
    map.height = 1;
    map.pixels = {art::Rgb{1, 2, 3}, std::nullopt};
    const art::Rgb ground{9, 9, 9};
    const art::PixelMap square = art::OnSquare(map, 5, ground);
    ASSERT_EQ(square.width, 5);
    ASSERT_EQ(square.height, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The picture stands at (1, 2): the odd pixel left over goes right and down.
            const art::Rgb expected = x == 1 && y == 2 ? art::Rgb{1, 2, 3} : ground;
            EXPECT_EQ(square.At(x, y), std::optional<art::Rgb>(expected))
                << "pixel " << x << "," << y << ": got " << Describe(square.At(x, y));
        }
    }
    // A side of 1 cannot hold a picture 2 wide, and the function must refuse rather than crop.
    EXPECT_THROW(art::OnSquare(map, 1, ground), std::runtime_error);
}

// The nine digits are the customary check input for both sums. With no data, CRC-32 gives 0 and
// Adler-32 gives 1, because its first sum starts at 1.
TEST(PngChecksums, MatchThePublishedCheckValues) {
    const std::string digits = "123456789";
    // The span only looks into the string and copies nothing, so digits has to stay alive and
    // unchanged while it is used.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size());
    EXPECT_EQ(art::Crc32(bytes), 0xCBF43926u);
    EXPECT_EQ(art::Adler32(bytes), 0x091E01DEu);
    EXPECT_EQ(art::Crc32({}), 0u);
    EXPECT_EQ(art::Adler32({}), 1u);
}

// --- The tests' PNG reader: accepts exactly what a stored-block writer may
// produce, and names the first thing that is wrong.

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The reader leans on this check: a file cut short inside a length or checksum throws here
    // instead of being read past its end.
    if (at + 4 > bytes.size()) throw std::runtime_error("PNG ends inside a 32-bit field at " + std::to_string(at));
    // Each byte is widened before its shift. A std::uint8_t alone becomes an int, and a value of
    // 128 or more moved up 24 places would not fit its positive range.
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

struct Png {
    std::uint32_t width = 0, height = 0;
    std::vector<std::string> chunks;
    int storedBlocks = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, top row first
};

// Walks the blocks until one carries the final flag, then checks the sum over all the data. The
// count is added to blocks and not reset, so the caller starts it at 0.
std::vector<std::uint8_t> InflateStored(std::span<const std::uint8_t> zlib, int& blocks) {
    // Two header bytes and four of checksum are the least a zlib stream can have.
    if (zlib.size() < 6) throw std::runtime_error("zlib stream of " + std::to_string(zlib.size()) + " bytes");
    // The low four bits must name deflate, the two bytes read as one number must divide by 31, and
    // no preset dictionary may be asked for. For example 0x78, 0x01 is 30721 = 31 * 991.
    if ((zlib[0] & 0x0F) != 8 || (zlib[0] * 256 + zlib[1]) % 31 != 0 || (zlib[1] & 0x20))
        throw std::runtime_error("bad zlib header");
    std::vector<std::uint8_t> out;
    std::size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > zlib.size()) throw std::runtime_error("deflate stream ends inside a block header");
        // Bits 1 and 2 hold the block type, and 0 means stored. As stored data ends on a whole
        // byte, the next block header starts at a byte too, and no bit position has to be kept.
        if ((zlib[at] & 0x06) != 0) throw std::runtime_error("block that is not stored");
        last = zlib[at] & 1;
        // Deflate stores this length with the low byte first, unlike PNG's own numbers and the
        // Adler-32 at the end. Two bytes limit a block to 65535.
        const std::uint32_t length = zlib[at + 1] | zlib[at + 2] << 8;
        const std::uint32_t complement = zlib[at + 3] | zlib[at + 4] << 8;
        // The second number is the first with all 16 bits flipped: a length of 5 goes with 0xFFFA.
        if ((length ^ 0xFFFF) != complement) throw std::runtime_error("stored block length and its complement differ");
        at += 5;
        if (at + length > zlib.size()) throw std::runtime_error("stored block runs past the stream");
        out.insert(out.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at),
                   zlib.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        ++blocks;
    }
    // The sum covers the unpacked bytes, not the block headers, so it can only be checked once the
    // last block is in.
    if (BigEndian32(zlib, at) != art::Adler32(out)) throw std::runtime_error("Adler-32 does not match the data");
    // With exactly four bytes of checksum left after the final block, nothing may follow them.
    if (at + 4 != zlib.size()) throw std::runtime_error("bytes after the zlib stream");
    return out;
}

// Checks and collects the chunks first and unpacks afterwards, because the pixel data may be
// spread over several IDAT chunks that form a single zlib stream.
Png ReadPng(std::span<const std::uint8_t> bytes) {
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin()))
        throw std::runtime_error("no PNG signature");
    Png png;
    std::vector<std::uint8_t> idat;
    std::size_t at = 8;
    while (at < bytes.size()) {
        const std::uint32_t length = BigEndian32(bytes, at);
        // The 12 bytes are length, type and CRC, four each, and have to fit together with the data
        // before anything in the chunk is read.
        if (at + 12 + length > bytes.size()) throw std::runtime_error("chunk runs past the file");
        const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const auto data = bytes.subspan(at + 8, length);
        // The CRC covers type and data but not the length, so the sum starts four bytes into the
        // chunk and spans length + 4 bytes.
        if (BigEndian32(bytes, at + 8 + length) != art::Crc32(bytes.subspan(at + 4, length + 4)))
            throw std::runtime_error(type + " chunk: CRC does not match");
        png.chunks.push_back(type);
        if (type == "IHDR") {
            if (length != 13) throw std::runtime_error("IHDR of " + std::to_string(length) + " bytes");
            png.width = BigEndian32(data, 0);
            png.height = BigEndian32(data, 4);
            if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                throw std::runtime_error("IHDR is not 8-bit RGBA, deflate, filter method 0, no interlace");
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data.begin(), data.end());
        }
        at += 12 + length;
    }
    const std::vector<std::uint8_t> rows = InflateStored(idat, png.storedBlocks);
    // Each row starts with one byte for its filter type, followed by four bytes a pixel. A picture
    // 3 wide has rows of 13 bytes.
    const std::size_t rowBytes = 1 + 4 * static_cast<std::size_t>(png.width);
    // This exact match is what allows the loop below to slice rows without further bounds checks.
    if (rows.size() != rowBytes * png.height)
        throw std::runtime_error("image data of " + std::to_string(rows.size()) + " bytes, expected " +
                                 std::to_string(rowBytes * png.height));
    for (std::size_t row = 0; row < png.height; ++row) {
        // Filter type 0 means the bytes are the pixels themselves, so the row can be copied
        // without its first byte.
        if (rows[row * rowBytes] != 0) throw std::runtime_error("row " + std::to_string(row) + " is filtered");
        png.rgba.insert(png.rgba.end(), rows.begin() + static_cast<std::ptrdiff_t>(row * rowBytes + 1),
                        rows.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes));
    }
    return png;
}

// Transparent pixels must have red, green and blue at 0 as well as alpha, so the output does not
// depend on leftover colour. Two rows of 13 bytes make 26, which fit in one block.
TEST(PngWriter, StoresRgbaWithTransparentPixelsAtAlphaZero) {
    art::PixelMap map;
    map.width = 3;
    map.height = 2;
    map.pixels = {art::Rgb{255, 0, 0}, std::nullopt, art::Rgb{0, 0, 255}, art::Rgb{1, 2, 3}, art::Rgb{250, 251, 252},
                  std::nullopt};
    const Png png = ReadPng(art::EncodePng(map));
    EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(png.width, 3u);
    EXPECT_EQ(png.height, 2u);
    EXPECT_EQ(png.storedBlocks, 1);
    EXPECT_EQ(png.rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255,  //
                                                   1, 2, 3, 255, 250, 251, 252, 255, 0, 0, 0, 0}));
}

TEST(PngWriter, SplitsLargePicturesIntoFullStoredBlocks) {
    // 256 rows of 1 + 4 * 256 bytes: 262400 bytes, four full blocks and a fifth.
    art::PixelMap map;
    map.width = 256;
    map.height = 256;
    // Red holds the column and green the row, so each pixel is unique and a piece lost or doubled
    // between blocks would change the picture.
    for (int i = 0; i < 256 * 256; ++i)
        map.pixels.push_back(art::Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 7});
    const Png png = ReadPng(art::EncodePng(map));
    // Four blocks of 65535 bytes hold 262140, which leaves 260 for the fifth.
    EXPECT_EQ(png.storedBlocks, 5);
    ASSERT_EQ(png.rgba.size(), 256u * 256u * 4u);
    // The last pixel is number 65535, column 255 of row 255, and its bytes come from the short
    // fifth block. Finding it right shows that the data stayed in step across the block borders.
    const std::size_t last = (256u * 256u - 1) * 4;
    EXPECT_EQ(png.rgba[last], 255);
    EXPECT_EQ(png.rgba[last + 1], 255);
    EXPECT_EQ(png.rgba[last + 2], 7);
    EXPECT_EQ(png.rgba[last + 3], 255);
}

// PNG does not allow a width or height of 0, so an empty map has no valid file and must raise an
// error.
TEST(PngWriter, RefusesAnEmptyPicture) {
    EXPECT_THROW(art::EncodePng(art::PixelMap{}), std::runtime_error);
}

}  // namespace
