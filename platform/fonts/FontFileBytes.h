// Font files read into memory once and shared by every face opened from
// them, so that no face holds a file descriptor.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct FontFileBytes {
    std::string path;
    std::vector<unsigned char> bytes;
};

// The file's bytes, read on first use. A file stays in memory while a face
// uses it, and the last few files stay for the next face at another size.
// Throws Exception when the file cannot be read.
std::shared_ptr<const FontFileBytes> ReadFontFile(const std::string& path);
