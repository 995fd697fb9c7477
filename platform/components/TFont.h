// A font as the components hold it: a description (family, height, colour,
// style) that is resolved to a typeface when it is drawn with.
#pragma once

#include <memory>
#include <string>

#include "Colors.h"
#include "DeviceScale.h"
#include "Typeface.h"
#include "NamedValue.h"
#include "Published.h"

class SystemSeam;

class TFont {
public:
    TFont() = default;
    // A copy takes the description; it opens its own typeface when used.
    TFont(const TFont& other) { *this = other; }
    TFont& operator=(const TFont& other) {
        Name = other.Name;
        Height = other.Height;
        Color = other.Color;
        Underline = other.Underline;
        Bold = other.Bold;
        Italic = other.Italic;
        Changed();
        return *this;
    }

    std::string Name = "MS Sans Serif";
    int Height = -11;
    TColor Color = colors::clWindowText;
    bool Underline = false;
    bool Bold = false;
    bool Italic = false;

    void SetStyles(FontStyles styles) {
        Bold = styles.bold;
        Italic = styles.italic;
        Underline = styles.underline;
    }

    FontRequest Request() const { return FontRequest{Name, Height, Underline, Bold, Italic}; }
    // The request at a device scale: the height s times as many pixels, so
    // that text is rasterised at its device size, never enlarged.
    FontRequest Request(const DeviceScale& scale) const;
    // The system font for this description at `scale`, opened on first use.
    const Typeface& Resolve(SystemSeam& system, const DeviceScale& scale = DeviceScale{}) const;
    // Drops the cached typeface after a change of the description.
    void Changed() { resolved_.reset(); }

private:
    mutable std::unique_ptr<Typeface> resolved_;
    mutable FontRequest resolvedFor_;
};

// Character sets are recorded in descriptions but change nothing here: all
// text is UTF-8.
inline constexpr NamedValue kCharsetNames[] = {{"DEFAULT_CHARSET", 1}, {"ANSI_CHARSET", 0}, {"SYMBOL_CHARSET", 2},
                                               {"OEM_CHARSET", 255}, {"EASTEUROPE_CHARSET", 238}};

// A font's stored properties, after the dot: Font.Name.
inline constexpr PropertyEntry<TFont> kFontProperties[] = {
    Publish<&TFont::Name, TFont>("Name", ValueKind::String),
    Publish<&TFont::Height, TFont>("Height", ValueKind::FontHeight),
    Publish<&TFont::Color, TFont>("Color", kColorNames),
    Recorded<TFont>("Charset", kCharsetNames),
    Publish<&TFont::SetStyles, TFont>("Style", ValueKind::FontStyle),
};
