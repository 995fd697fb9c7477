// Reads and writes binary PPM (P6), the format POV-Ray renders to and reads
// back as image maps.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Raster.h"

namespace art {

// Accepts 8- and 16-bit samples; 16-bit ones keep their high byte.
// Throws std::runtime_error naming the fault.
RgbImage ParsePpm(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodePpm(const RgbImage& image);

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace art
