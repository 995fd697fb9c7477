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
#include "Picture.h"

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

// The check a picture made from a resource makes while the form is read,
// as a decode that yields the size alone: it must refuse what the decoder
// refuses, with the same message, without making a pixel.
inline auto CheckAsAPicture(Picture::Format format) {
    return [format](const Bytes& bytes) {
        const Picture picture(format, bytes);
        EXPECT_FALSE(picture.HasPixels()) << "checked, not decoded";
        return Image{picture.Width(), picture.Height(), {}};
    };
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

// For `file` and every cut and byte flip of its first `flipped` bytes: the
// check a picture makes when it is made refuses exactly what `decode`
// refuses, with the same message, and what it passes decodes, when first
// needed, to what `decode` gives.
template <class Decode>
void ExpectCheckAgreesWithDecoder(const Bytes& file, std::size_t flipped, Picture::Format format, Decode decode) {
    std::vector<Bytes> variants{file};
    for (std::size_t length = 0; length < file.size(); ++length) variants.push_back(Cut(file, length));
    for (std::size_t position = 0; position < std::min(flipped, file.size()); ++position)
        for (int flip : {0x01, 0x10, 0x80, 0xFF}) {
            variants.push_back(file);
            variants.back()[position] = static_cast<std::uint8_t>(variants.back()[position] ^ flip);
        }
    for (std::size_t v = 0; v < variants.size(); ++v) {
        const Bytes& bytes = variants[v];
        std::string decoderSays, checkSays;
        Image decoded;
        try {
            decoded = decode(bytes);
        } catch (const EInvalidGraphic& error) {
            decoderSays = error.Message();
        }
        try {
            const Picture picture(format, bytes);
            ASSERT_TRUE(decoderSays.empty()) << "variant " << v << ": the check passed what the decoder refused: "
                                             << decoderSays;
            EXPECT_EQ(picture.Width(), decoded.width) << "variant " << v;
            EXPECT_EQ(picture.Height(), decoded.height) << "variant " << v;
            EXPECT_EQ(picture.Pixels().pixels, decoded.pixels) << "variant " << v;
        } catch (const EInvalidGraphic& error) {
            checkSays = error.Message();
            EXPECT_EQ(checkSays, decoderSays) << "variant " << v;
        }
    }
}
