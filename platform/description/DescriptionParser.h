// Reads the text description of a form into a tree of objects and their
// properties. Checks the syntax only: what a property means is the builder's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SourcePosition {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in characters (code points)
    bool operator==(const SourcePosition&) const = default;
};

struct DescriptionValue {
    enum class Kind { Integer, String, Identifier, Set, Resource };
    Kind kind = Kind::Integer;
    std::int32_t integer = 0;
    std::string text;                // String: the text; Identifier: the name; Resource: the file name
    std::vector<std::string> items;  // Set: the identifiers
    SourcePosition position;
};

struct DescriptionProperty {
    std::string name;  // as written, dotted for sub-properties: "Font.Height"
    DescriptionValue value;
    SourcePosition position;
};

struct DescriptionObject {
    std::string name;  // empty for an unnamed object
    std::string className;
    SourcePosition position;
    std::vector<DescriptionProperty> properties;  // in stored order
    std::vector<DescriptionObject> children;      // in stored order
};

inline constexpr std::size_t MaximumDescriptionSize = 1024 * 1024;
inline constexpr int MaximumDescriptionDepth = 32;

// Reads a whole description; throws EReadError "line L, column C: <what>" for
// anything malformed. Keywords (object, end, resource) are lower case;
// component names must be unique in the whole tree, ignoring ASCII case.
DescriptionObject ParseDescription(std::string_view text);

// The property of that exact name, or null.
const DescriptionProperty* FindProperty(const DescriptionObject& object, std::string_view name);
