// Parsing of text pixel maps.
#include "PixelMap.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace art {
namespace {

[[noreturn]] void Fail(int line, const std::string& problem) {
    throw std::runtime_error("pixel map line " + std::to_string(line) + ": " + problem);
}

std::optional<Rgb> ParseColour(const std::string& word, int line) {
    if (word == "transparent") return std::nullopt;
    for (const auto& [name, colour] : StandardColours()) {
        if (word == name) return colour;
    }
    if (word.size() == 7 && word[0] == '#') {
        try {
            std::size_t used = 0;
            const unsigned long packed = std::stoul(word.substr(1), &used, 16);
            if (used == 6) {
                return Rgb{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
                           static_cast<std::uint8_t>(packed)};
            }
        } catch (const std::exception&) {
        }
    }
    Fail(line, "unknown colour '" + word + "'");
}

}  // namespace

const std::vector<std::pair<std::string, Rgb>>& StandardColours() {
    static const std::vector<std::pair<std::string, Rgb>> colours = {
        {"black", {0, 0, 0}},        {"maroon", {128, 0, 0}},    {"green", {0, 128, 0}},      {"olive", {128, 128, 0}},
        {"navy", {0, 0, 128}},       {"purple", {128, 0, 128}},  {"teal", {0, 128, 128}},     {"silver", {192, 192, 192}},
        {"grey", {128, 128, 128}},   {"red", {255, 0, 0}},       {"lime", {0, 255, 0}},       {"yellow", {255, 255, 0}},
        {"blue", {0, 0, 255}},       {"fuchsia", {255, 0, 255}}, {"aqua", {0, 255, 255}},     {"white", {255, 255, 255}},
    };
    return colours;
}

PixelMap ParsePixelMap(std::string_view text) {
    std::map<char, std::optional<Rgb>> legend;
    PixelMap map;
    bool inPixels = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inPixels) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string keyword, symbol, colour, extra;
            words >> keyword;
            if (keyword == "pixels") {
                inPixels = true;
                continue;
            }
            if (keyword != "colour" || !(words >> symbol >> colour) || symbol.size() != 1 || (words >> extra))
                Fail(number, "expected 'colour <character> <colour>' or 'pixels'");
            if (legend.count(symbol[0])) Fail(number, "character '" + symbol + "' has a colour already");
            legend[symbol[0]] = ParseColour(colour, number);
            continue;
        }
        if (line.empty()) break;  // a blank line ends the drawing
        if (map.height == 0) map.width = static_cast<int>(line.size());
        if (static_cast<int>(line.size()) != map.width)
            Fail(number, "row of " + std::to_string(line.size()) + " pixels, expected " + std::to_string(map.width));
        for (char symbol : line) {
            const auto found = legend.find(symbol);
            if (found == legend.end()) Fail(number, std::string("character '") + symbol + "' has no colour");
            map.pixels.push_back(found->second);
        }
        ++map.height;
    }
    if (map.height == 0) Fail(number, "no pixels");
    return map;
}

RgbImage PixelMapToImage(const PixelMap& map, int scale) {
    RgbImage image;
    image.width = map.width * scale;
    image.height = map.height * scale;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::optional<Rgb>& pixel = map.At(x / scale, y / scale);
            if (!pixel) throw std::runtime_error("pixel map: transparent pixel in a picture that has no transparency");
            image.At(x, y) = *pixel;
        }
    }
    return image;
}

PixelMap ScaleNearest(const PixelMap& map, int width, int height) {
    if (width <= 0 || height <= 0 || map.width <= 0 || map.height <= 0)
        throw std::runtime_error("scale: " + std::to_string(map.width) + " x " + std::to_string(map.height) + " to " +
                                 std::to_string(width) + " x " + std::to_string(height) + " pixels");
    // The centre of new pixel x lies at old (x + 1/2) * old / new, in whole
    // numbers (2x + 1) * old / (2 new). A centre on the edge between two old
    // pixels takes the upper or left one, so halving keeps pixels 0, 2, 4...
    const auto source = [](int position, int from, int to) {
        const long long centre = (2 * static_cast<long long>(position) + 1) * from;
        return static_cast<int>((centre - 1) / (2 * static_cast<long long>(to)));
    };
    PixelMap scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            scaled.pixels.push_back(map.At(source(x, map.width, width), source(y, map.height, height)));
    }
    return scaled;
}

PixelMap OnSquare(const PixelMap& map, int side, Rgb background) {
    if (map.width > side || map.height > side)
        throw std::runtime_error("square: " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                                 " pixels do not fit into " + std::to_string(side));
    PixelMap square;
    square.width = side;
    square.height = side;
    square.pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), background);
    const int left = (side - map.width) / 2;
    const int top = (side - map.height) / 2;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            if (const auto& pixel = map.At(x, y))
                square.pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(side) +
                              static_cast<std::size_t>(left + x)] = *pixel;
    return square;
}

}  // namespace art
