// Reading the options: numbers in the C locale's notation on every system,
// each held to the range the program can draw or lay out.
#include "CommandLine.h"

#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "DeviceScale.h"

namespace {

// Walks the arguments once from left to right and fills a StartOptions. An option's text passes
// through ParseNumber and then the range test of ScaleFrom or PixelsPerInchFrom; a text that fails
// either ends the parse with ECommandLine, so the caller gets complete options or none. Arguments
// that match no option are passed over, and a repeated option keeps its last value.
constexpr int kFewestPixelsPerInch = 24;
constexpr int kMostPixelsPerInch = 1200;

// The program never sets a locale, so strtod reads the C notation (1.5) on
// every system; the whole text must be the number.
std::optional<double> ParseNumber(std::string_view text) {
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    // strtod skips leading blanks, so " 2" would pass; an empty text would pass as 0, since the
    // stop position equals the end.
    if (copy.empty() || std::isspace(static_cast<unsigned char>(copy.front()))) return std::nullopt;
    char* stop = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &stop);
    // "1e999" sets errno, and "1.5x" stops at the x; both are refused.
    if (errno != 0 || stop != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

double ScaleFrom(std::string_view text) {
    const std::optional<double> value = ParseNumber(text);
    if (!value || !std::isfinite(*value) || *value < DeviceScale::kSmallest || *value > DeviceScale::kLargest)
        throw ECommandLine("--scale erwartet eine Zahl von 0.25 bis 8 (1.5 für 150 %), nicht \"" + std::string(text) +
                           "\"");
    return *value;
}

int PixelsPerInchFrom(std::string_view text) {
    const std::optional<double> value = ParseNumber(text);
    if (!value || *value != std::floor(*value) || *value < kFewestPixelsPerInch || *value > kMostPixelsPerInch)
        throw ECommandLine("--ppi erwartet eine ganze Zahl von 24 bis 1200, nicht \"" + std::string(text) + "\"");
    return static_cast<int>(*value);
}

}  // namespace

StartOptions ParseCommandLine(const std::vector<std::string>& arguments) {
    StartOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        for (const std::string_view name : {std::string_view("--scale"), std::string_view("--ppi")}) {
            std::optional<std::string_view> value;
            if (argument == name) {
                if (i + 1 >= arguments.size()) throw ECommandLine(std::string(name) + " erwartet einen Wert");
                value = arguments[++i];
            } else if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=') {
                value = argument.substr(name.size() + 1);
            }
            if (!value) continue;
            if (name == "--scale")
                options.scale = ScaleFrom(*value);
            else
                options.pixelsPerInch = PixelsPerInchFrom(*value);
            break;
        }
    }
    return options;
}

std::string CommandLineUsage(const std::string& program) {
    return "Aufruf: " + program + " [--scale S] [--ppi N]\n"
           "  --scale S  das Fenster S-mal so groß in Gerätepixeln zeichnen (1, 1.5, 2, ...);\n"
           "             sonst im Maßstab des Desktops (unter Linux GDK_SCALE, QT_SCALE_FACTOR\n"
           "             oder Xft.dpi / 96, unter Windows die Dichte des Bildschirms)\n"
           "  --ppi N    das Fenster für N Pixel je Zoll statt 96 auslegen\n"
           "  --help     diese Hilfe zeigen\n";
}
