// The options a player may give, and the desktop's scale as Linux's
// toolkits read it: the first source that names a usable one wins.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "SdlScale.h"

namespace {

// Each row is parsed on its own and both fields are compared as optionals, so a row also proves
// that an option not given stays empty instead of taking a default. The row with "--scaled" shows
// that names are matched whole: read as "--scale" it would take the next argument for its value
// and be refused.
TEST(CommandLine, ReadsTheScaleAndThePixelsPerInchAndLeavesTheRestAlone) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<double> scale;
        std::optional<int> ppi;
    } cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"--scale", "1.5"}, 1.5, std::nullopt},
        {{"--scale=2"}, 2.0, std::nullopt},
        {{"--ppi", "120"}, std::nullopt, 120},
        {{"--ppi=144", "--scale", "1.25"}, 1.25, 144},
        {{"-psn_0_1234", "--scaled", "--scale", "3"}, 3.0, std::nullopt},  // others are ignored, as always
        {{"--scale", "1", "--scale", "2"}, 2.0, std::nullopt},            // the last one holds
    };
    for (const Case& c : cases) {
        const StartOptions options = ParseCommandLine(c.arguments);
        // Comparing doubles exactly works because values such as 1.5 and 1.25 have exact binary
        // forms.
        EXPECT_EQ(options.scale, c.scale) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(options.pixelsPerInch, c.ppi) << ::testing::PrintToString(c.arguments);
    }
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
}

// Every list breaks one rule: a missing or empty value, text that is no number, a decimal comma, a
// leading space, or a number just outside the accepted range.
TEST(CommandLine, RefusesValuesItCannotUseAndSaysWhich) {
    const std::vector<std::string> refused[] = {
        {"--scale"}, {"--scale", "abc"}, {"--scale", "1,5"}, {"--scale", "0"},   {"--scale", "9"},
        {"--scale", "nan"}, {"--scale", " 2"}, {"--ppi"}, {"--ppi", "120.5"}, {"--ppi", "23"},
        {"--ppi", "1201"}, {"--ppi="},
    };
    for (const auto& arguments : refused) {
        try {
            ParseCommandLine(arguments);
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << ::testing::PrintToString(arguments) << " was accepted";
        } catch (const ECommandLine& error) {
            // Five characters are enough to tell the options apart in both spellings: "--scale"
            // gives "--sca", "--ppi=" gives "--ppi".
            EXPECT_NE(std::string(error.what()).find(arguments.front().substr(0, 5)), std::string::npos)
                << error.what();
        }
    }
}

// Each row fills the sources by position, in order of precedence: --scale, GDK_SCALE,
// QT_SCALE_FACTOR, Xft.dpi. The last is divided by 96, so 144 gives 1.5.
TEST(DesktopScale, TheFirstUsableSourceWins) {
    struct Case {
        const char* why;
        DesktopScaleSources sources;
        double scale;
        std::string source;
    } cases[] = {
        {"nothing set", {}, 1.0, ""},
        {"Xft.dpi 192", {std::nullopt, nullptr, nullptr, 192.0}, 2.0, "Xft.dpi"},
        {"Xft.dpi 144", {std::nullopt, nullptr, nullptr, 144.0}, 1.5, "Xft.dpi"},
        {"Xft.dpi 96", {std::nullopt, nullptr, nullptr, 96.0}, 1.0, "Xft.dpi"},
        {"QT_SCALE_FACTOR over Xft.dpi", {std::nullopt, nullptr, "1.25", 192.0}, 1.25, "QT_SCALE_FACTOR"},
        {"GDK_SCALE over both", {std::nullopt, "2", "1.25", 144.0}, 2.0, "GDK_SCALE"},
        {"GDK_SCALE takes whole numbers only", {std::nullopt, "1.5", "1.25", 192.0}, 1.25, "QT_SCALE_FACTOR"},
        {"an empty variable is unset", {std::nullopt, "", "", 144.0}, 1.5, "Xft.dpi"},
        {"nonsense falls through", {std::nullopt, "two", "x", 192.0}, 2.0, "Xft.dpi"},
        {"a scale too large falls through", {std::nullopt, "16", nullptr, 192.0}, 2.0, "Xft.dpi"},
        {"--scale over everything", {1.5, "2", "3", 288.0}, 1.5, "--scale"},
    };
    for (const Case& c : cases) {
        const DesktopScale chosen = ChooseDesktopScale(c.sources);
        EXPECT_EQ(chosen.scale, c.scale) << c.why;
        EXPECT_EQ(chosen.source, c.source) << c.why;
    }
}

}  // namespace
