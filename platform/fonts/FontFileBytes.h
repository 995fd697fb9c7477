// A font file's bytes, shared by every face opened from it: the file mapped
// read-only, so that its pages come in only as the faces touch them and no
// face holds a file descriptor, or bytes built into the program.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

class FontFileBytes {
public:
    // Bytes that outlive every face: the program's own, never copied.
    FontFileBytes(std::string path, std::span<const unsigned char> builtIn);
    ~FontFileBytes();
    FontFileBytes(const FontFileBytes&) = delete;
    FontFileBytes& operator=(const FontFileBytes&) = delete;

    const std::string& Path() const { return path_; }
    std::span<const unsigned char> Bytes() const { return bytes_; }

    // The file mapped; throws Exception when it cannot be.
    static std::shared_ptr<const FontFileBytes> Map(const std::string& path);

private:
    // Only Map makes one, though through make_shared.
    struct Mapping {
        explicit Mapping() = default;
    };

public:
    FontFileBytes(Mapping, std::string path, const void* address, std::size_t size);

private:

    std::string path_;
    std::span<const unsigned char> bytes_;
    const void* mapped_ = nullptr;  // to be unmapped at the end; null for built-in bytes
};

// The file's bytes, mapped on first use. A file stays mapped while a face
// uses it, and the last few files stay for the next face at another size.
// Throws Exception when the file cannot be read.
std::shared_ptr<const FontFileBytes> ReadFontFile(const std::string& path);
