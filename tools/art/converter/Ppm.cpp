// Binary PPM in and out, and whole-file reads and writes.
#include "Ppm.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace art {
namespace {

// Turns binary PPM bytes into an RgbImage and back, and moves whole files between disk and memory.
// ParsePpm checks the two magic bytes, then takes width, height and sample maximum from one
// HeaderReader; the order matters because each NextNumber call moves the position on. DataStart
// holds only after the third number, when the position rests just behind it. Malformed input ends
// in a std::runtime_error.
class HeaderReader {
public:
    explicit HeaderReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // POV-Ray writes a comment line into the header, so comments are skipped
    // wherever whitespace may stand.
    int NextNumber() {
        SkipSpaceAndComments();
        if (position_ >= bytes_.size() || !std::isdigit(bytes_[position_]))
            throw std::runtime_error("PPM: number expected at byte " + std::to_string(position_));
        long value = 0;
        while (position_ < bytes_.size() && std::isdigit(bytes_[position_])) {
            value = value * 10 + (bytes_[position_] - '0');
            // Tested after each digit, so value is at most 1048576 before the next one and value *
            // 10 + 9 fits even a 32-bit long.
            if (value > 1 << 20) throw std::runtime_error("PPM: number too large");
            ++position_;
        }
        return static_cast<int>(value);
    }

    // Exactly one whitespace byte separates the header from the samples.
    std::size_t DataStart() const { return position_ + 1; }

private:
    void SkipSpaceAndComments() {
        while (position_ < bytes_.size()) {
            if (bytes_[position_] == '#') {
                while (position_ < bytes_.size() && bytes_[position_] != '\n') ++position_;
            } else if (std::isspace(bytes_[position_])) {
                ++position_;
            } else {
                return;
            }
        }
    }

    std::span<const std::uint8_t> bytes_;
    // Starts behind the P6 that ParsePpm has already checked.
    std::size_t position_ = 2;
};

}  // namespace

RgbImage ParsePpm(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6')
        throw std::runtime_error("PPM: not a binary PPM (P6)");
    HeaderReader header(bytes);
    RgbImage image;
    image.width = header.NextNumber();
    image.height = header.NextNumber();
    const int maximum = header.NextNumber();
    if (image.width <= 0 || image.height <= 0) throw std::runtime_error("PPM: empty picture");
    if (maximum != 255 && maximum != 65535)
        throw std::runtime_error("PPM: sample maximum " + std::to_string(maximum) + " (expected 255 or 65535)");
    const std::size_t sampleBytes = maximum == 255 ? 1 : 2;
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    const std::size_t start = header.DataStart();
    // Comes before the resize, so a short file claiming a huge picture allocates no pixels. A
    // header that stops right after the maximum fails here too, as count is at least 1.
    if (bytes.size() < start + count * 3 * sampleBytes)
        throw std::runtime_error("PPM: samples end early");
    image.pixels.resize(count);
    const std::uint8_t* sample = bytes.data() + start;
    // 8-bit samples sit at offsets 0, 1, 2 with a step of 3; 16-bit ones at 0, 2, 4 with a step of
    // 6, where the more significant byte comes first.
    for (Rgb& pixel : image.pixels) {
        pixel.red = sample[0];
        pixel.green = sample[sampleBytes];
        pixel.blue = sample[2 * sampleBytes];
        sample += 3 * sampleBytes;
    }
    return image;
}

std::vector<std::uint8_t> EncodePpm(const RgbImage& image) {
    const std::string header = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.reserve(bytes.size() + image.pixels.size() * 3);
    for (const Rgb& pixel : image.pixels) {
        bytes.push_back(pixel.red);
        bytes.push_back(pixel.green);
        bytes.push_back(pixel.blue);
    }
    return bytes;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read '" + path + "'");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream failed and the write does nothing, so this one test reports
    // both.
    if (!out) throw std::runtime_error("cannot write '" + path + "'");
}

}  // namespace art
