// Writes the fuzz targets' seeds that exist only inside the tests: the test
// form's description, its little bitmaps, captions with their layout
// settings, and what text may cost: captions of half a million characters, a
// letter under half a million accents and the same form at many font
// heights. tools/fuzz.sh adds the real description and artwork beside them.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "TestForm.h"

namespace {
void Write(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
void Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    Write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The layout target's input: flags, the width in two bytes, the caption.
std::string LayoutSeed(unsigned flags, int width, std::string_view caption) {
    std::string seed;
    seed += static_cast<char>(flags);
    seed += static_cast<char>(width & 0xFF);
    seed += static_cast<char>((width >> 8) & 0xFF);
    seed += caption;
    return seed;
}

// Half a million characters of words, umlauts included.
std::string LongCaption() {
    constexpr std::size_t kCharacters = 500'000;
    const std::string_view word = "Päckchen Kerze Treffer ";
    constexpr std::size_t kWordCharacters = 23;  // "ä" is one character of two bytes
    std::string caption;
    std::size_t characters = 0;
    for (; characters + kWordCharacters <= kCharacters; characters += kWordCharacters) caption += word;
    caption.append(kCharacters - characters, 'x');
    return caption;
}

// The test form's description with one piece of it replaced.
std::string WithPieceReplaced(std::string description, std::string_view piece, std::string_view by) {
    const std::size_t at = description.find(piece);
    if (at == std::string::npos) {
        std::cerr << "kf_fuzz_seeds: the test form no longer holds \"" << piece << "\"\n";
        std::exit(1);
    }
    return description.replace(at, piece.size(), by);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kf_fuzz_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::string description = TestFormDescription();
    Write(root / "form_reader" / "test_form.form", description);
    Write(root / "description_parser" / "test_form.form", description);
    const TestResources resources = MakeTestResources(description);
    for (const char* name : {"back.bmp", "lower.bmp"}) Write(root / "bmp_decoder" / name, *resources.Table().Find(name));

    // A label's and a button's caption of half a million characters, and the
    // label's font at heights from the smallest to the largest there is.
    const std::string longCaption = "'" + LongCaption() + "'";
    Write(root / "form_reader" / "long_label.form", WithPieceReplaced(description, "'Hallo'", longCaption));
    Write(root / "form_reader" / "long_button.form", WithPieceReplaced(description, "'OK'", longCaption));
    const std::string labelFont = "Font.Height = -11\n    Font.Color = clBlack";
    for (int height = -1000; height <= 1000; height += 37) {
        Write(root / "form_reader" / ("height" + std::to_string(height) + ".form"),
              WithPieceReplaced(description, labelFont,
                       "Font.Height = " + std::to_string(height) + "\n    Font.Color = clBlack"));
    }

    constexpr unsigned kCenter = 2, kWrap = 4;
    Write(root / "text_layout" / "instructions",
          LayoutSeed(kCenter | kWrap, 565,
                     "    Das Einkaufen ist ganz einfach:                                                  versuche "
                     "innerhalb 30 Sekunden soviele Päckchen wie möglich zufangen (Maus-Klick)"));
    Write(root / "text_layout" / "farewell",
          LayoutSeed(kCenter | kWrap | (1u << 3), 393, "Eine fröhliche   Adventszeit wünscht Euch Quastrich"));
    Write(root / "text_layout" / "counter", LayoutSeed(kCenter, 57, "123456789"));
    Write(root / "text_layout" / "tabs", LayoutSeed(1 | (2u << 3), 100, "a\tb\t\tc\r\nzweite Zeile\n\tdritte"));
    Write(root / "text_layout" / "long_wrapped", LayoutSeed(kWrap, 565, LongCaption()));
    Write(root / "text_layout" / "long_line", LayoutSeed(1 | (1u << 3), 565, LongCaption()));
    std::string runawayCluster = "a";
    for (int mark = 0; mark < 520'000; ++mark) runawayCluster += "\xCC\x81";  // U+0301
    Write(root / "text_layout" / "runaway_cluster", LayoutSeed(kWrap, 565, runawayCluster));
    return 0;
}
