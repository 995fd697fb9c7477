// The coverage of lines drawn lately, whichever face drew them: a label or a
// button that is repainted draws the same captions again and again. Bounded
// in bytes; the line used longest ago goes first.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct RenderedLine {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, top row first
};

class RenderedLines {
public:
    // Lines larger than this are rasterised as far as they show, each time.
    static constexpr std::size_t kLargestKeptLine = std::size_t{1} << 16;  // pixels
    static constexpr std::size_t kKeptBytes = std::size_t{2} << 20;

    const RenderedLine* Find(std::uint64_t face, std::string_view text);
    // Keeps `line` (at most kLargestKeptLine pixels) and returns it.
    const RenderedLine& Keep(std::uint64_t face, std::string_view text, RenderedLine line);
    std::size_t Bytes() const { return bytes_; }

private:
    struct Entry {
        std::uint64_t face;
        std::string text;
        RenderedLine line;
    };
    static std::string KeyOf(std::uint64_t face, std::string_view text);

    std::list<Entry> lines_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
};
