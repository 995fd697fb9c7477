// Writes the fuzz targets' seeds that exist only inside the tests: the test
// form's description, its little bitmaps, and captions with their layout
// settings. tools/fuzz.sh adds the real description and artwork beside them.
#include <cstdint>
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

    constexpr unsigned kCenter = 2, kWrap = 4;
    Write(root / "text_layout" / "instructions",
          LayoutSeed(kCenter | kWrap, 565,
                     "    Das Einkaufen ist ganz einfach:                                                  versuche "
                     "innerhalb 30 Sekunden soviele Päckchen wie möglich zufangen (Maus-Klick)"));
    Write(root / "text_layout" / "farewell",
          LayoutSeed(kCenter | kWrap | (1u << 3), 393, "Eine fröhliche   Adventszeit wünscht Euch Quastrich"));
    Write(root / "text_layout" / "counter", LayoutSeed(kCenter, 57, "123456789"));
    Write(root / "text_layout" / "tabs", LayoutSeed(1 | (2u << 3), 100, "a\tb\t\tc\r\nzweite Zeile\n\tdritte"));
    return 0;
}
