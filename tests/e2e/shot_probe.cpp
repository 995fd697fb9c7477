// kf_shot_probe: measures screenshots (binary PPM) for the end-to-end tests,
// where ImageMagick alone cannot tell a solid rectangle from stray pixels of
// the same colour in a photo. Prints its answer on stdout; 2 on bad input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Loads a PPM screenshot and prints one measurement of it: the bounding box of a colour patch, or
// a count of pixels that match a colour, look bright red or differ from a second picture. The main
// function picks the command, ReadPpm turns the file into packed pixels, and the area arguments
// are parsed and clipped. The three counting commands share CountIn and differ only in the test
// they hand it, while box goes to PrintLargestPatch. Bad input found on the way goes to Usage,
// which ends the program, so the parsers return only on success.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Being noreturn, it lets callers go straight on after a failed check without a return of their
// own.
[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "kf_shot_probe: " << problem << "\n"
              << "usage: kf_shot_probe box FILE RRGGBB [X Y W H]\n"
              << "       kf_shot_probe count FILE RRGGBB X Y W H [EX EY EW EH]\n"
              << "       kf_shot_probe red FILE X Y W H [EX EY EW EH]\n"
              << "       kf_shot_probe differ FILE1 FILE2 X Y W H [EX EY EW EH]\n"
              << "The optional second area is left out of the count (a target standing there).\n";
    std::exit(2);
}

// Skips white space and comments between the header fields.
void SkipSeparators(std::istream& in) {
    for (;;) {
        // At the end of the stream peek gives EOF, which matches no branch and ends the loop.
        const int next = in.peek();
        if (next == '#') {
            std::string comment;
            std::getline(in, comment);
        } else if (next == ' ' || next == '\t' || next == '\n' || next == '\r') {
            in.get();
        } else {
            return;
        }
    }
}

Picture ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Usage("cannot open " + path);
    std::string magic;
    in >> magic;
    if (magic != "P6") Usage(path + ": expected a binary PPM (P6), got \"" + magic + "\"");
    int maximum = 0;
    Picture picture;
    SkipSeparators(in);
    in >> picture.width;
    SkipSeparators(in);
    in >> picture.height;
    SkipSeparators(in);
    in >> maximum;
    // Exactly one byte is taken. SkipSeparators would be wrong here, because a first sample of
    // 0x0A, 0x20 or 0x23 looks like a separator or a comment.
    in.get();  // the one white-space byte before the samples
    // One check is enough for the whole header, because a failed read leaves the stream in a
    // failed state.
    if (!in || picture.width <= 0 || picture.height <= 0 || maximum != 255) {
        Usage(path + ": expected an 8-bit PPM header");
    }
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    std::vector<unsigned char> bytes(count * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read is seen by its byte count; bytes after the last expected sample are not looked
    // at.
    if (static_cast<std::size_t>(in.gcount()) != bytes.size()) Usage(path + ": truncated samples");
    picture.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Samples FF 00 10 become 0xFF0010, the same form that ParseColour returns, so colours
        // compare as plain integers.
        picture.pixels[i] = static_cast<std::uint32_t>(bytes[3 * i]) << 16 |
                            static_cast<std::uint32_t>(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    }
    return picture;
}

std::uint32_t ParseColour(const std::string& text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // The conversion stops at the first character that is no hex digit, so "ff00zz" leaves end on
    // the first z and is refused.
    if (text.size() != 6 || *end != '\0') Usage("colour must be RRGGBB, got \"" + text + "\"");
    return static_cast<std::uint32_t>(value);
}

int ParseNumber(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test, since nothing is converted and end then points at the
    // terminator as after a good number.
    if (text.empty() || *end != '\0') Usage("expected a number, got \"" + text + "\"");
    return static_cast<int>(value);
}

// The part of the area inside the picture.
Area Clip(const Picture& picture, Area area) {
    // The far edges are taken before x and y are moved to 0. An area with x = -5 and width 20 has
    // its right edge at 15 and becomes x = 0, width 15; moving x first would give 20.
    const int right = std::min(area.x + area.width, picture.width);
    const int bottom = std::min(area.y + area.height, picture.height);
    area.x = std::max(area.x, 0);
    area.y = std::max(area.y, 0);
    // An area wholly outside the picture gets a size of 0 here rather than a negative one.
    area.width = std::max(right - area.x, 0);
    area.height = std::max(bottom - area.y, 0);
    return area;
}

Area ParseArea(char** arguments) {
    return Area{ParseNumber(arguments[0]), ParseNumber(arguments[1]), ParseNumber(arguments[2]),
                ParseNumber(arguments[3])};
}

// The right and bottom edges are outside, so an area of width or height 0 contains no pixel.
bool Contains(const Area& area, int x, int y) {
    return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

// Clips the counted area first, so the test is called only with coordinates inside the picture.
// The excluded area needs no clipping, as it is only compared with those coordinates.
template <class Test> int CountIn(const Picture& picture, Area area, Area excluded, Test test) {
    area = Clip(picture, area);
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) count += !Contains(excluded, x, y) && test(x, y) ? 1 : 0;
    }
    return count;
}

// The counted area at arguments[0..3] and, if given, the excluded one after it.
struct Areas {
    Area counted;
    Area excluded;
};
Areas ParseAreas(int available, char** arguments) {
    if (available != 4 && available != 8) Usage("expected X Y W H, optionally followed by EX EY EW EH");
    // The default excluded area is empty, so with four arguments nothing is left out.
    Areas areas{ParseArea(arguments), Area{}};
    if (available == 8) areas.excluded = ParseArea(arguments + 4);
    return areas;
}

// The bounding box of the largest 4-connected patch of exactly this colour:
// a target's solid backdrop, not the odd photo pixel that shares its colour.
void PrintLargestPatch(const Picture& picture, std::uint32_t colour, Area within) {
    std::vector<bool> seen(picture.pixels.size(), false);
    std::vector<std::size_t> stack;
    int bestCount = 0;
    Area best;
    for (std::size_t start = 0; start < picture.pixels.size(); ++start) {
        if (seen[start] || picture.pixels[start] != colour) continue;
        if (!Contains(within, static_cast<int>(start % picture.width), static_cast<int>(start / picture.width))) {
            continue;
        }
        int count = 0;
        // The bounds start inside out, so the first pixel taken from the stack sets all four.
        int left = picture.width, top = picture.height, right = -1, bottom = -1;
        stack.assign(1, start);
        // Pixels are marked when pushed, not when popped; otherwise two neighbours could push the
        // same one and it would be counted twice.
        seen[start] = true;
        while (!stack.empty()) {
            const std::size_t index = stack.back();
            stack.pop_back();
            const int x = static_cast<int>(index % picture.width);
            const int y = static_cast<int>(index / picture.width);
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            const auto visit = [&](int nx, int ny) {
                // Has to come before the index is computed: x = -1 would otherwise give the last
                // pixel of the row above.
                if (!Contains(within, nx, ny)) return;
                const std::size_t next = static_cast<std::size_t>(ny) * picture.width + nx;
                if (seen[next] || picture.pixels[next] != colour) return;
                seen[next] = true;
                stack.push_back(next);
            };
            visit(x - 1, y);
            visit(x + 1, y);
            visit(x, y - 1);
            visit(x, y + 1);
        }
        // On a tie the patch met first, scanning row by row from the top, is kept.
        if (count > bestCount) {
            bestCount = count;
            // Both edges are inclusive, hence the + 1: left 4 and right 9 make a width of 6.
            best = Area{left, top, right - left + 1, bottom - top + 1};
        }
    }
    if (bestCount == 0) {
        std::cout << "none\n";
    } else {
        std::cout << best.x << ' ' << best.y << ' ' << best.width << ' ' << best.height << ' ' << bestCount << '\n';
    }
}

// Glyph cores of the red captions; the photo's reds are duller than this.
bool IsBrightRed(std::uint32_t pixel) {
    const std::uint32_t red = pixel >> 16, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
    // 0xE8201C passes; 0xC01010 fails on its red part, and 0xFF4040 on its green.
    return red >= 0xE0 && green <= 0x30 && blue <= 0x30;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) Usage("no command");
    const std::string command = argv[1];
    // The picture is read before the command is examined, so an unreadable file is reported even
    // when the command is unknown too.
    const Picture picture = ReadPpm(argv[2]);
    if (command == "box" && (argc == 4 || argc == 8)) {
        // Clipping here meets the precondition of PrintLargestPatch; without an area the whole
        // picture is searched.
        const Area within = argc == 8 ? Clip(picture, ParseArea(argv + 4)) : Area{0, 0, picture.width, picture.height};
        PrintLargestPatch(picture, ParseColour(argv[3]), within);
    } else if (command == "count" && argc >= 4) {
        const std::uint32_t colour = ParseColour(argv[3]);
        // Four entries come before the area: program, command, file and colour. With one area argc
        // is 8 and 4 is passed on, with two it is 12 and 8.
        const Areas areas = ParseAreas(argc - 4, argv + 4);
        std::cout << CountIn(picture, areas.counted, areas.excluded,
                             [&](int x, int y) { return picture.At(x, y) == colour; })
                  << '\n';
    } else if (command == "red") {
        // This command takes no colour, so its area starts one argument earlier.
        const Areas areas = ParseAreas(argc - 3, argv + 3);
        std::cout << CountIn(picture, areas.counted, areas.excluded,
                             [&](int x, int y) { return IsBrightRed(picture.At(x, y)); })
                  << '\n';
    } else if (command == "differ" && argc >= 4) {
        const Picture second = ReadPpm(argv[3]);
        // The sizes must match before counting, since the area is clipped to the first picture
        // only and the same coordinates then index the second.
        if (picture.width != second.width || picture.height != second.height) Usage("pictures differ in size");
        const Areas areas = ParseAreas(argc - 4, argv + 4);
        std::cout << CountIn(picture, areas.counted, areas.excluded,
                             [&](int x, int y) { return picture.At(x, y) != second.At(x, y); })
                  << '\n';
    } else {
        Usage("unknown command or wrong number of arguments");
    }
    return 0;
}
