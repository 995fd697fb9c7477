// Named files built into the program (descriptions, pictures, the icon).
// The program reads no files at run time: it looks them up here by name,
// without regard to case.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

struct ResourceEntry {
    std::string_view name;
    std::span<const std::uint8_t> data;
};

class ResourceTable {
public:
    constexpr ResourceTable() = default;
    constexpr explicit ResourceTable(std::span<const ResourceEntry> entries) : entries_(entries) {}
    std::optional<std::span<const std::uint8_t>> Find(std::string_view name) const;

private:
    std::span<const ResourceEntry> entries_;
};

// The table a build step generated for one resource library; each program
// links exactly one such library.
const ResourceTable& EmbeddedResources();
