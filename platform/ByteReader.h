// Bounds-checked little-endian reads for the picture decoders. Pictures are
// untrusted input: every read outside the data throws EInvalidGraphic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "Exception.h"

class ByteReader {
public:
    // `kind` starts every message ("Bitmap", "Symbol"). `origin` is where these
    // bytes start inside the file, so messages give file positions even when
    // the reader only sees one embedded image.
    ByteReader(std::span<const std::uint8_t> bytes, std::string kind, std::size_t origin = 0)
        : bytes_(bytes), kind_(std::move(kind)), origin_(origin) {}

    std::size_t Size() const { return bytes_.size(); }

    [[noreturn]] void Fail(const std::string& problem) const {
        throw EInvalidGraphic(kind_ + ": " + problem);
    }

    // Throws unless `length` bytes from `offset` are present; `part` names
    // what they should hold.
    void Require(std::size_t offset, std::size_t length, std::string_view part) const {
        if (offset <= bytes_.size() && length <= bytes_.size() - offset) return;
        Fail("die Daten enden bei Byte " + std::to_string(origin_ + bytes_.size()) + " von " +
             std::to_string(origin_ + offset + length) + " (" + std::string(part) + ")");
    }

    std::span<const std::uint8_t> Bytes(std::size_t offset, std::size_t length,
                                        std::string_view part) const {
        Require(offset, length, part);
        return bytes_.subspan(offset, length);
    }

    std::uint8_t U8(std::size_t offset) const {
        Require(offset, 1, "Feld");
        return bytes_[offset];
    }
    std::uint16_t U16(std::size_t offset) const {
        Require(offset, 2, "Feld");
        return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
    }
    std::uint32_t U32(std::size_t offset) const {
        Require(offset, 4, "Feld");
        return std::uint32_t{bytes_[offset]} | (std::uint32_t{bytes_[offset + 1]} << 8) |
               (std::uint32_t{bytes_[offset + 2]} << 16) | (std::uint32_t{bytes_[offset + 3]} << 24);
    }
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }

private:
    std::span<const std::uint8_t> bytes_;
    std::string kind_;
    std::size_t origin_;
};
