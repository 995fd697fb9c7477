// Windows bitmap decoding. The bytes are untrusted: every size and offset in
// the headers is checked against the data before it is used.
#include "BmpDecoder.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "ByteReader.h"
#include "DibHeader.h"
#include "DibPalette.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::int64_t kMaxSide = 16384;
// RLE8 can describe a huge picture in a few bytes, so the pixel count is
// limited before the picture is allocated, not only the sides.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kRle8 = 1;

struct BitmapLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kUncompressed;
    std::size_t pixelOffset = 0;
    std::size_t compressedSize = 0;  // RLE8 only: bytes from pixelOffset
    DibPalette palette;
};

void CheckSize(const ByteReader& reader, std::int64_t width, std::int64_t height) {
    if (width <= 0) reader.Fail("ungültige Breite " + Number(width));
    if (height == 0) reader.Fail("ungültige Höhe 0");
    const std::int64_t rows = height < 0 ? -height : height;
    if (width > kMaxSide) reader.Fail("Breite " + Number(width) + " überschreitet die Grenze von " + Number(kMaxSide));
    if (rows > kMaxSide) reader.Fail("Höhe " + Number(height) + " überschreitet die Grenze von " + Number(kMaxSide));
    if (width * rows > kMaxPixels) {
        reader.Fail(Number(width) + " x " + Number(rows) + " Pixel überschreiten die Grenze von " +
                    Number(kMaxPixels) + " Pixeln");
    }
}

BitmapLayout ReadLayout(const ByteReader& reader) {
    reader.Require(0, kFileHeaderSize, "Dateikopf");
    if (reader.U8(0) != 'B' || reader.U8(1) != 'M') reader.Fail("keine Bitmap (die Datei beginnt nicht mit „BM“)");
    // The file size field is not checked: writers disagree on it, and every
    // part that is read is checked against the real data instead.
    const std::uint32_t pixelOffset = reader.U32(10);

    const DibHeader info = ReadDibHeader(reader, kFileHeaderSize, "Infokopf");

    CheckSize(reader, info.width, info.height);
    if (info.planes != 1) reader.Fail(Number(info.planes) + " Farbebenen (erwartet: 1)");
    if (info.compression != kUncompressed && info.compression != kRle8) {
        reader.Fail("Kompressionsart " + Number(info.compression) + " wird nicht unterstützt");
    }
    if (info.bitCount != 4 && info.bitCount != 8 && info.bitCount != 24) {
        reader.Fail("Farbtiefe von " + Number(info.bitCount) + " Bit wird nicht unterstützt");
    }
    if (info.compression == kRle8 && info.bitCount != 8) {
        reader.Fail("RLE8-Kompression bei " + Number(info.bitCount) + " Bit pro Pixel");
    }
    if (info.compression == kRle8 && info.height < 0) {
        reader.Fail("RLE8-Kompression in einer von oben nach unten gespeicherten Bitmap");
    }

    BitmapLayout layout;
    layout.width = info.width;
    layout.height = info.height < 0 ? -info.height : info.height;
    layout.topDown = info.height < 0;
    layout.bitCount = info.bitCount;
    layout.compression = info.compression;

    const std::size_t paletteOffset = kFileHeaderSize + info.size;
    std::size_t paletteEnd = paletteOffset;
    if (info.bitCount <= 8) {
        layout.palette = ReadPalette(reader, paletteOffset, info.colorsUsed, info.bitCount);
        paletteEnd += layout.palette.Size() * 4;
    }

    reader.RequireStart(pixelOffset, "der Pixeldaten", paletteEnd,
                        "in den Kopfdaten, die erst bei Byte " + Number(paletteEnd) + " enden");
    layout.pixelOffset = pixelOffset;
    if (info.compression == kRle8) {
        const std::size_t available = reader.Size() - pixelOffset;
        // A size of 0 is allowed for RLE8 by writers that leave it out: the data then runs to the end.
        if (info.imageSize > available) {
            reader.Fail("RLE8-Daten von " + Number(info.imageSize) + " Byte ab Offset " + Number(pixelOffset) +
                        " reichen über das Ende der Datei hinaus (" + Number(reader.Size()) + " Byte)");
        }
        layout.compressedSize = info.imageSize == 0 ? available : info.imageSize;
    }
    return layout;
}

// Rows are stored bottom row first unless the height was negative.
std::size_t ImageRowStart(const BitmapLayout& layout, std::size_t storedRow) {
    const std::size_t row = layout.topDown ? storedRow : static_cast<std::size_t>(layout.height) - 1 - storedRow;
    return row * static_cast<std::size_t>(layout.width);
}

// The walkers below go over the pixel data once, checking everything about
// it that can be wrong, and hand what they find to a sink: CheckSink only
// checks the palette indices, StoreSink writes the pixels. A picture is
// checked with the one and decoded with the other, so that what the check
// passes is what the decoder can decode.

// Hands `use` each pixel's column and palette index of a stored row of 4
// or 8 bits per pixel.
template <class Use> void ForEachIndex(std::span<const std::uint8_t> row, std::size_t width, int bitCount, Use&& use) {
    if (bitCount == 4) {
        for (std::size_t x = 0; x < width; ++x) use(x, x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
    } else {
        for (std::size_t x = 0; x < width; ++x) use(x, row[x]);
    }
}

// Checks, for a palette with entries missing, that every index names one.
class CheckSink {
public:
    CheckSink(const ByteReader& reader, const BitmapLayout& layout)
        : reader_(reader), layout_(layout), full_(layout.bitCount > 8 || layout.palette.IsFull(layout.bitCount)) {}

    bool NeedsRows() const { return !full_; }
    void Row(std::size_t, std::span<const std::uint8_t> row) const {
        ForEachIndex(row, static_cast<std::size_t>(layout_.width), layout_.bitCount,
                     [this](std::size_t, unsigned index) { Check(index); });
    }
    void Run(std::size_t, std::size_t, unsigned index) const { Check(index); }
    void Literals(std::size_t, std::span<const std::uint8_t> indices, std::size_t) const {
        if (full_) return;
        for (const std::uint8_t index : indices) Check(index);
    }

private:
    void Check(unsigned index) const {
        if (!full_) layout_.palette.Check(reader_, index);
    }

    const ByteReader& reader_;
    const BitmapLayout& layout_;
    bool full_;
};

// Writes the pixels of data the check has passed: every index is a plain
// look-up in the palette's table.
class StoreSink {
public:
    explicit StoreSink(const BitmapLayout& layout) : layout_(layout) {
        image_.width = layout.width;
        image_.height = layout.height;
        // Pixels an RLE8 stream skips keep palette entry 0.
        const Pixel background = layout.compression == kRle8 ? layout.palette[0] : Pixel{0};
        image_.pixels.assign(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height),
                             background);
    }

    static constexpr bool NeedsRows() { return true; }
    void Row(std::size_t start, std::span<const std::uint8_t> row) {
        const std::size_t width = static_cast<std::size_t>(layout_.width);
        Pixel* out = image_.pixels.data() + start;
        if (layout_.bitCount == 24) {
            for (std::size_t x = 0; x < width; ++x) out[x] = MakePixel(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        } else {
            const DibPalette& palette = layout_.palette;
            ForEachIndex(row, width, layout_.bitCount, [out, &palette](std::size_t x, unsigned index) {
                out[x] = palette[index];
            });
        }
    }
    void Run(std::size_t start, std::size_t shown, unsigned index) {
        std::fill_n(image_.pixels.begin() + static_cast<std::ptrdiff_t>(start), shown, layout_.palette[index]);
    }
    void Literals(std::size_t start, std::span<const std::uint8_t> indices, std::size_t shown) {
        Pixel* out = image_.pixels.data() + start;
        for (std::size_t index = 0; index < shown; ++index) out[index] = layout_.palette[indices[index]];
    }

    Image Take() { return std::move(image_); }

private:
    const BitmapLayout& layout_;
    Image image_;
};

template <class Sink> void WalkUncompressed(const ByteReader& reader, const BitmapLayout& layout, Sink& sink) {
    const std::size_t width = static_cast<std::size_t>(layout.width);
    const std::size_t stride = (width * static_cast<std::size_t>(layout.bitCount) + 31) / 32 * 4;
    const std::size_t rows = static_cast<std::size_t>(layout.height);
    // Checked before the picture is allocated, so a lying size costs nothing.
    const auto data = reader.Bytes(layout.pixelOffset, stride * rows, "Pixelzeilen");
    if (!sink.NeedsRows()) return;
    for (std::size_t storedRow = 0; storedRow < rows; ++storedRow)
        sink.Row(ImageRowStart(layout, storedRow), data.subspan(storedRow * stride, stride));
}

template <class Sink> void WalkRle8(const ByteReader& reader, const BitmapLayout& layout, Sink& sink) {
    const auto data = reader.Bytes(layout.pixelOffset, layout.compressedSize, "RLE8-Daten");
    const std::size_t width = static_cast<std::size_t>(layout.width);
    const std::size_t rows = static_cast<std::size_t>(layout.height);

    // Some writers encode each row's padding as well, so runs may reach the
    // padded row width; what lies past the picture's width is dropped.
    const std::size_t paddedWidth = (width + 3) / 4 * 4;
    std::size_t position = 0;
    std::size_t x = 0;
    std::size_t row = 0;
    const auto need = [&](std::size_t count, const char* what) {
        if (data.size() - position < count) {
            reader.Fail(std::string("die RLE8-Daten enden mitten in ") + what + " bei Byte " +
                        Number(layout.pixelOffset + data.size()));
        }
    };
    const auto checkRun = [&](std::size_t count, const char* what) {
        if (row >= rows) {
            reader.Fail(std::string(what) + " (" + Number(count) + " Pixel) liegt oberhalb der obersten Zeile");
        }
        if (count > paddedWidth - x) {
            reader.Fail(std::string(what) + " (" + Number(count) + " Pixel) reicht über das Ende von Zeile " +
                        Number(row) + " hinaus");
        }
    };
    const auto visible = [&](std::size_t count) { return x >= width ? 0 : std::min(count, width - x); };
    for (;;) {
        if (position == data.size()) reader.Fail("die RLE8-Daten enden ohne Endmarke");
        need(2, "einem Befehl");
        const std::size_t first = data[position];
        const std::size_t second = data[position + 1];
        position += 2;
        if (first > 0) {
            checkRun(first, "RLE8-Wiederholung");
            sink.Run(ImageRowStart(layout, row) + x, visible(first), static_cast<unsigned>(second));
            x += first;
        } else if (second == 0) {
            if (row >= rows) reader.Fail("RLE8-Zeilenende oberhalb der obersten Zeile");
            ++row;
            x = 0;
        } else if (second == 1) {
            return;
        } else if (second == 2) {
            need(2, "einer Verschiebung");
            const std::size_t right = data[position];
            const std::size_t up = data[position + 1];
            position += 2;
            if (x + right > paddedWidth || row + up >= rows) {
                reader.Fail("RLE8-Verschiebung nach Spalte " + Number(x + right) + ", Zeile " + Number(row + up) +
                            ", außerhalb der Bitmap (" + Number(layout.width) + " x " + Number(layout.height) +
                            " Pixel)");
            }
            x += right;
            row += up;
        } else {
            const std::size_t count = second;
            checkRun(count, "unkomprimierte RLE8-Folge");
            const std::size_t padded = count + count % 2;  // literals end on a 16-bit boundary
            if (data.size() - position < padded) {
                reader.Fail("unkomprimierte RLE8-Folge (" + Number(count) +
                            " Pixel) reicht über das Ende der Daten hinaus");
            }
            sink.Literals(ImageRowStart(layout, row) + x, data.subspan(position, count), visible(count));
            position += padded;
            x += count;
        }
    }
}

template <class Sink> void Walk(const ByteReader& reader, const BitmapLayout& layout, Sink& sink) {
    if (layout.compression == kRle8) {
        WalkRle8(reader, layout, sink);
    } else {
        WalkUncompressed(reader, layout, sink);
    }
}

}  // namespace

PictureSize CheckBmp(std::span<const std::uint8_t> bytes) {
    const ByteReader reader(bytes, "Bitmap");
    const BitmapLayout layout = ReadLayout(reader);
    CheckSink check(reader, layout);
    Walk(reader, layout, check);
    return PictureSize{layout.width, layout.height};
}

Image DecodeCheckedBmp(std::span<const std::uint8_t> bytes) {
    const ByteReader reader(bytes, "Bitmap");
    const BitmapLayout layout = ReadLayout(reader);
    StoreSink store(layout);
    Walk(reader, layout, store);
    return store.Take();
}

bool StoredBmpRows(std::span<const std::uint8_t> bytes, std::array<Pixel, 256>& colors, IndexedPixels& rows) {
    const ByteReader reader(bytes, "Bitmap");
    const BitmapLayout layout = ReadLayout(reader);
    if (layout.bitCount != 8 || layout.compression != kUncompressed) return false;
    const std::size_t width = static_cast<std::size_t>(layout.width);
    const std::size_t stride = (width + 3) / 4 * 4;
    const std::size_t height = static_cast<std::size_t>(layout.height);
    const auto data = reader.Bytes(layout.pixelOffset, stride * height, "Pixelzeilen");
    for (unsigned index = 0; index < colors.size(); ++index) colors[index] = layout.palette[index];
    rows.width = layout.width;
    rows.height = layout.height;
    rows.colors = colors.data();
    // Rows are stored bottom row first unless the height was negative.
    const auto step = static_cast<std::ptrdiff_t>(stride);
    rows.rowStep = layout.topDown ? step : -step;
    rows.rows = layout.topDown ? data.data() : data.data() + (height - 1) * stride;
    return true;
}

Image DecodeBmp(std::span<const std::uint8_t> bytes) {
    CheckBmp(bytes);
    return DecodeCheckedBmp(bytes);
}
