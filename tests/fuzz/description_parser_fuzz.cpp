// Fuzzes the description parser: any text either parses or is refused with
// an EReadError; nothing else may escape and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DescriptionParser.h"
#include "Exception.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const DescriptionObject root = ParseDescription(text);
        if (root.className.empty()) FuzzFinding("a description parsed without a class name");
    } catch (const EReadError& error) {
        if (!error.Message().starts_with("Zeile ")) FuzzFinding(error.Message());
    }
    return 0;
}
