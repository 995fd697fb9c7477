// The resource table of the Windows program: its RCDATA resources, found by
// the system's own lookup (FindResource, LoadResource) in the program file.
// Resource names are stored in capitals; the table compares without regard to case.
#include <windows.h>

#include <string>
#include <vector>

#include "Resources.h"
#include "Win32Strings.h"

namespace {

struct Collected {
    std::vector<std::string> names;
    std::vector<std::span<const std::uint8_t>> data;
};

BOOL CALLBACK TakeLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR context) {
    *reinterpret_cast<WORD*>(context) = language;
    return FALSE;  // each file is there in one language
}

BOOL CALLBACK CollectOne(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR context) {
    if (IS_INTRESOURCE(name)) return TRUE;  // numbered ones are not the program's files
    // A description is tagged German, a picture neutral: each is asked for
    // in the language it has, not in the one the system would look for.
    WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    EnumResourceLanguagesW(module, type, name, &TakeLanguage, reinterpret_cast<LONG_PTR>(&language));
    HRSRC found = FindResourceExW(module, type, name, language);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return TRUE;
    auto& collected = *reinterpret_cast<Collected*>(context);
    collected.names.push_back(Utf8FromWide(name));
    // Resources stay mapped for the life of the program.
    collected.data.emplace_back(static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found));
    return TRUE;
}

std::vector<ResourceEntry> ReadResources() {
    static Collected collected;
    EnumResourceNamesW(nullptr, RT_RCDATA, &CollectOne, reinterpret_cast<LONG_PTR>(&collected));
    std::vector<ResourceEntry> entries;
    for (std::size_t i = 0; i < collected.names.size(); ++i) entries.push_back({collected.names[i], collected.data[i]});
    return entries;
}

}  // namespace

const ResourceTable& EmbeddedResources() {
    static const std::vector<ResourceEntry> entries = ReadResources();
    static const ResourceTable table{std::span<const ResourceEntry>(entries)};
    return table;
}
