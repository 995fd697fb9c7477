// The options a player may give, and the desktop's scale as Linux's
// toolkits read it: the first source that names a usable one wins.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DesktopScale.h"

namespace {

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
        EXPECT_EQ(options.scale, c.scale) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(options.pixelsPerInch, c.ppi) << ::testing::PrintToString(c.arguments);
    }
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
}

TEST(CommandLine, RefusesValuesItCannotUseAndSaysWhich) {
    const std::vector<std::string> refused[] = {
        {"--scale"}, {"--scale", "abc"}, {"--scale", "1,5"}, {"--scale", "0"},   {"--scale", "9"},
        {"--scale", "nan"}, {"--scale", " 2"}, {"--ppi"}, {"--ppi", "120.5"}, {"--ppi", "23"},
        {"--ppi", "1201"}, {"--ppi="},
    };
    for (const auto& arguments : refused) {
        try {
            ParseCommandLine(arguments);
            ADD_FAILURE() << ::testing::PrintToString(arguments) << " was accepted";
        } catch (const ECommandLine& error) {
            EXPECT_NE(std::string(error.what()).find(arguments.front().substr(0, 5)), std::string::npos)
                << error.what();
        }
    }
}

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

TEST(DesktopScale, TheWindowOpensAtTheLargestStepThatFitsTheWorkArea) {
    // The game's client, 565 x 381 logical pixels; a frame of 10 x 30.
    struct Case {
        const char* why;
        double desired;
        int workWidth, workHeight;
        double scale;
    } cases[] = {
        {"fits as it is", 2.0, 1920, 1050, 2.0},
        {"1024 x 600 at 2: 1.5 is 572 + 30 high, 1.25 fits", 2.0, 1024, 600, 1.25},
        {"1024 x 576 less a panel", 2.0, 1024, 544, 1.25},
        {"exactly fitting at 1.5: 848 + 10 by 572 + 30", 2.0, 858, 602, 1.5},
        {"one pixel short of 1.5", 2.0, 858, 601, 1.25},
        {"a scale between the steps falls to the step below", 1.6, 1000, 600, 1.25},
        {"3 on a large screen takes 1.75 there", 3.0, 1100, 800, 1.75},
        {"too small even at 1 keeps 1", 2.0, 640, 400, 1.0},
        {"a desired 1 is never touched", 1.0, 320, 200, 1.0},
        {"below 1 is kept", 0.5, 320, 200, 0.5},
        {"no work area known", 2.0, 0, 0, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitScale(c.desired, 565, 381, 10, 30, c.workWidth, c.workHeight), c.scale) << c.why;
}

}  // namespace
