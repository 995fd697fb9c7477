// Name lookup in a resource table; names compare without regard to ASCII case.
#include "Resources.h"

namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}
}  // namespace

std::optional<std::span<const std::uint8_t>> ResourceTable::Find(std::string_view name) const {
    for (const ResourceEntry& entry : entries_)
        if (SameName(entry.name, name)) return entry.data;
    return std::nullopt;
}
