// How a component class publishes its stored properties: one table beside
// the class, an entry a property (its name, the kind of value it takes, and
// the setter that stores it). The description reader walks these tables to
// check a description and to build from it; it knows no class by heart.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "NamedValue.h"
#include "TComponent.h"
#include "TPicture.h"

class TFont;

// What a value means; the reader holds the rules and limits of each kind.
enum class ValueKind {
    Coordinate,     // a place in a window (Left, Top)
    Extent,         // a size in a window (Width, Height)
    ClientWidth,    // the sides of a form's client area, limited together in pixels
    ClientHeight,
    FontHeight,     // pixels of either sign: -n an em of n, +n a cell of n
    PixelsPerInch,
    TextHeight,     // a line's height in pixels
    Count,          // 0 or more (tab orders, intervals)
    String,
    Boolean,
    Choice,         // one of the entry's named values
    Picture,        // a bitmap among the program's resources
    Icon,           // an icon among the program's resources
    Handler,        // one of the form class's handlers, by name
    FontStyle,      // a set of fsBold, fsItalic, fsUnderline, fsStrikeOut
    Font,           // a font object, whose own properties follow a dot: Font.Name
};

struct FontStyles {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A value as the reader has read and checked it; the entry's kind says
// which member holds it.
struct PropertyValue {
    int integer = 0;  // the numbers, and the value a Choice names
    bool boolean = false;
    std::string text;
    TPicture picture;
    TNotifyEvent handler;
    FontStyles styles;
};

template <class Target> struct PropertyEntry {
    std::string_view name;
    ValueKind kind = ValueKind::String;
    // Null for a property that is read and checked but changes nothing.
    void (*set)(Target& target, PropertyValue& value) = nullptr;
    std::span<const NamedValue> choices = {};  // Choice: the values allowed, in the order errors list them
    TFont& (*font)(Target& target) = nullptr;  // Font: the font object
    void (*fontChanged)(Target& target) = nullptr;  // Font: announces a change of it
};

// A component class as a description sees it: its properties, those of the
// class it derives from, and how to create one.
struct PublishedClass {
    std::string_view className;
    std::span<const PropertyEntry<TComponent>> properties;
    const PublishedClass* base = nullptr;
    TComponent* (*create)(TComponent* owner) = nullptr;  // null: not created from a description
};

namespace published_detail {
template <class T> struct MemberOf;
template <class Class_, class Value_> struct MemberOf<Value_ Class_::*> {
    using Class = Class_;
    using Value = Value_;
};
template <class Class_, class Result, class Argument> struct MemberOf<Result (Class_::*)(Argument)> {
    using Class = Class_;
    using Value = std::remove_cvref_t<Argument>;
};

template <class Value> Value Take(PropertyValue& value) {
    if constexpr (std::is_same_v<Value, bool>) return value.boolean;
    else if constexpr (std::is_same_v<Value, std::string>) return std::move(value.text);
    else if constexpr (std::is_same_v<Value, TPicture>) return value.picture;
    else if constexpr (std::is_same_v<Value, TNotifyEvent>) return std::move(value.handler);
    else if constexpr (std::is_same_v<Value, FontStyles>) return value.styles;
    else return static_cast<Value>(value.integer);  // numbers, colours, enumerations
}

template <auto Member, class Target> void Store(Target& target, PropertyValue& value) {
    using Traits = MemberOf<decltype(Member)>;
    auto& object = static_cast<typename Traits::Class&>(target);
    if constexpr (std::is_member_function_pointer_v<decltype(Member)>)
        (object.*Member)(Take<typename Traits::Value>(value));
    else
        object.*Member = Take<typename Traits::Value>(value);
}

template <auto Member> TFont& FontOf(TComponent& target) {
    return static_cast<typename MemberOf<decltype(Member)>::Class&>(target).*Member;
}
template <auto Method> void Announce(TComponent& target) {
    (static_cast<typename MemberOf<decltype(Method)>::Class&>(target).*Method)();
}
}  // namespace published_detail

// Publish<&TImage::SetStretch>("Stretch", ValueKind::Boolean); a member
// (an event) is assigned, a method called.
template <auto Member, class Target = TComponent>
constexpr PropertyEntry<Target> Publish(std::string_view name, ValueKind kind) {
    return PropertyEntry<Target>{name, kind, &published_detail::Store<Member, Target>};
}
// Publish<&TLabel::SetAlignment>("Alignment", kAlignmentNames)
template <auto Member, class Target = TComponent>
constexpr PropertyEntry<Target> Publish(std::string_view name, std::span<const NamedValue> choices) {
    return PropertyEntry<Target>{name, ValueKind::Choice, &published_detail::Store<Member, Target>, choices};
}
// A property a description may hold that changes nothing here.
template <class Target = TComponent>
constexpr PropertyEntry<Target> Recorded(std::string_view name, std::span<const NamedValue> choices) {
    return PropertyEntry<Target>{name, ValueKind::Choice, nullptr, choices};
}
// PublishFont<&TLabel::Font, &TLabel::FontChanged>(): Font.Name and the
// rest, by TFont's own table; the change is announced after each.
template <auto Font, auto Changed> constexpr PropertyEntry<TComponent> PublishFont() {
    return PropertyEntry<TComponent>{"Font", ValueKind::Font, nullptr, {}, &published_detail::FontOf<Font>,
                                     &published_detail::Announce<Changed>};
}

template <class Component> TComponent* CreateComponent(TComponent* owner) { return new Component(owner); }
