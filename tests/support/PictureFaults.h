// Shared pieces of the picture decoder tests: a table of malformed files
// each refused with its fault, and a mutation loop over cut and flipped
// files. The files are written with LittleEndian.h.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Exception.h"
#include "Image.h"
#include "LittleEndian.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cut(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

struct MalformedCase {
    const char* name;
    std::function<Bytes()> make;
    const char* expectedMessage;  // a part of it
};

// Every case must throw EInvalidGraphic with its message.
template <class Decode> void ExpectRefusedWithTheirFault(std::span<const MalformedCase> cases, Decode decode) {
    for (const MalformedCase& testCase : cases) {
        try {
            const Image image = decode(testCase.make());
            ADD_FAILURE() << testCase.name << ": expected EInvalidGraphic, got a " << image.width << " x "
                          << image.height << " picture";
        } catch (const EInvalidGraphic& error) {
            EXPECT_TRUE(error.Message().find(testCase.expectedMessage) != std::string::npos)
                << testCase.name << ": expected a message containing \"" << testCase.expectedMessage
                << "\", got \"" << error.Message() << "\"";
        }
    }
}

// Every cut of `file` must be refused; every byte of its first `flipped`
// bytes flipped must either decode to width x height pixels or be refused.
// The sanitizer build turns any stray read into a failure.
template <class Decode> void ExpectCutsRefusedAndFlipsSafe(const Bytes& file, std::size_t flipped, Decode decode) {
    for (std::size_t length = 0; length < file.size(); ++length) {
        EXPECT_THROW(decode(Cut(file, length)), EInvalidGraphic)
            << "expected a file cut at byte " << length << " of " << file.size() << " to be refused";
    }
    for (std::size_t position = 0; position < std::min(flipped, file.size()); ++position) {
        for (int flip : {0x01, 0x10, 0x80, 0xFF}) {
            Bytes mutated = file;
            mutated[position] = static_cast<std::uint8_t>(mutated[position] ^ flip);
            try {
                const Image image = decode(mutated);
                EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height)
                    << "byte " << position << " ^ " << flip << ": expected width x height pixels";
            } catch (const EInvalidGraphic&) {
            }
        }
    }
}
