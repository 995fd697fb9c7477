// Builds a form from its stored description. The whole description is
// checked first (classes, properties, value kinds, pictures, members and
// handlers); only a description that passed is built, so building never
// fails half-way on a fault in the text. What each class stores comes from
// the table it publishes (Published.h); this file knows the kinds of value.
#include "FormReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ComponentClasses.h"
#include "ComponentHost.h"
#include "DescriptionParser.h"
#include "Exception.h"
#include "TControl.h"
#include "TFont.h"
#include "TForm.h"

namespace {

using Kind = DescriptionValue::Kind;

constexpr NamedValue kBooleans[] = {{"True", 1}, {"False", 0}};
constexpr std::string_view kFontStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

std::string Where(const SourcePosition& position) {
    return "Zeile " + std::to_string(position.line) + ", Spalte " + std::to_string(position.column) + ": ";
}

// The numbers a description may hold. Places and sizes stay within what a
// window system can hold (16-bit coordinates, as X11 and the classic window
// API have them), so that an edge, left + width, never overflows; font
// heights, pixels per inch and line heights stay where a font can still be
// opened quickly; the client area is limited on each side and in pixels,
// since its surface is allocated whole.
struct Range {
    int lowest;
    int highest;
    const char* meaning;  // completes "außerhalb des Bereichs L bis H ..."
};
constexpr Range kCoordinate{-32768, 32767, "für Koordinaten in einem Fenster"};
constexpr Range kExtent{0, 32767, "für Größen in einem Fenster"};
constexpr Range kFontHeight{-LargestFontHeight, LargestFontHeight, "für Schrifthöhen in Pixeln"};
constexpr Range kPixelsPerInch{24, 1200, "für Pixel je Zoll"};
constexpr Range kTextHeight{1, 1000, "für Zeilenhöhen in Pixeln"};
constexpr Range kClientExtent{0, 16384, "für die Client-Fläche eines Fensters"};
// 64 MiB of surface at four bytes a pixel, twice what a 4K screen shows
// (8.3 million pixels): the largest description a program accepts stays
// within 128 MB in all.
constexpr Range kClientArea{0, 1 << 24, "Pixel für die Client-Fläche eines Fensters"};

std::string Outside(const Range& range) {
    return "außerhalb des Bereichs " + std::to_string(range.lowest) + " bis " + std::to_string(range.highest) + " " +
           range.meaning;
}

std::string OutOfRange(std::int64_t value, const Range& range) {
    return std::to_string(value) + " liegt " + Outside(range);
}

std::string ClientAreaTooLarge(std::int64_t width, std::int64_t height) {
    return "die Client-Fläche " + std::to_string(width) + " × " + std::to_string(height) + " hätte " +
           std::to_string(width * height) + " Pixel, mehr als die erlaubten " + std::to_string(kClientArea.highest);
}

// The entry of `published` or of a class it derives from that reads the
// property `name`: a font object's when the property is dotted.
const PropertyEntry<TComponent>* FindEntry(const PublishedClass& published, std::string_view name, bool dotted) {
    for (const PublishedClass* at = &published; at; at = at->base)
        for (const PropertyEntry<TComponent>& entry : at->properties)
            if (entry.name == name && (entry.kind == ValueKind::Font) == dotted) return &entry;
    return nullptr;
}

// Reads one component's properties. With no target it only checks them.
class PropertyReader {
public:
    PropertyReader(TForm& form, const ResourceTable& resources, std::map<std::string, TPicture>& pictures)
        : form_(form), resources_(resources), pictures_(pictures) {}

    void Begin(const DescriptionObject& object) { object_ = &object; }

    [[noreturn]] void Fail(const SourcePosition& position, const std::string& what) const {
        std::string subject = std::string(object_->className);
        if (!object_->name.empty()) subject += " '" + object_->name + "'";
        throw EReadError(Where(position) + subject + ": " + what);
    }
    [[noreturn]] void FailProperty(const DescriptionProperty& property, const std::string& what) const {
        Fail(property.value.position, "Eigenschaft '" + property.name + "': " + what);
    }
    [[noreturn]] void Unknown(const DescriptionProperty& property) const {
        Fail(property.position, "unbekannte Eigenschaft '" + property.name + "'");
    }

    void Expect(const DescriptionProperty& property, Kind kind, const char* what) const {
        if (property.value.kind != kind) FailProperty(property, std::string("erwartet wird ") + what);
    }

    int Integer(const DescriptionProperty& property) const {
        Expect(property, Kind::Integer, "eine ganze Zahl");
        return property.value.integer;
    }
    int NonNegative(const DescriptionProperty& property) const {
        const int value = Integer(property);
        if (value < 0) FailProperty(property, "erwartet wird ein Wert ab 0, gefunden: " + std::to_string(value));
        return value;
    }
    int Positive(const DescriptionProperty& property) const {
        const int value = Integer(property);
        if (value <= 0) FailProperty(property, "erwartet wird ein Wert größer als 0");
        return value;
    }
    // `value`, read from `property`, unless it lies outside `range`.
    int Within(const DescriptionProperty& property, int value, const Range& range) const {
        if (value < range.lowest || value > range.highest)
            Fail(property.value.position, "Eigenschaft '" + property.name + "': " + OutOfRange(value, range));
        return value;
    }
    std::string String(const DescriptionProperty& property) const {
        Expect(property, Kind::String, "eine Zeichenkette in Hochkommas");
        return property.value.text;
    }
    int Choice(const DescriptionProperty& property, std::span<const NamedValue> table) const {
        if (property.value.kind == Kind::Identifier)
            for (const NamedValue& entry : table)
                if (entry.name == property.value.text) return entry.value;
        std::string allowed;
        for (const NamedValue& entry : table) allowed += (allowed.empty() ? "" : ", ") + std::string(entry.name);
        FailProperty(property, "erwartet wird einer der Werte " + allowed);
    }
    bool Boolean(const DescriptionProperty& property) const { return Choice(property, kBooleans) != 0; }

    TNotifyEvent Handler(const DescriptionProperty& property, bool build) const {
        Expect(property, Kind::Identifier, "der Name einer Behandlungsmethode");
        for (const HandlerBinding& handler : form_.ClassInfo().handlers)
            if (handler.name == property.value.text) return build ? handler.make(form_) : TNotifyEvent{};
        FailProperty(property, "keine Behandlungsmethode '" + property.value.text + "' in " +
                                   std::string(form_.ClassInfo().className));
    }

    TPicture Picture(const DescriptionProperty& property, bool icon) const {
        Expect(property, Kind::Resource, "ein Bild: resource 'Datei'");
        const std::string& name = property.value.text;
        if (const auto found = pictures_.find(name); found != pictures_.end()) return found->second;
        const auto bytes = resources_.Find(name);
        if (!bytes) FailProperty(property, "Ressource '" + name + "' nicht gefunden");
        try {
            // Checked whole now, decoded when first shown.
            using Format = ::Picture::Format;
            auto picture = std::make_shared<const ::Picture>(icon ? Format::Icon : Format::Bitmap, *bytes);
            pictures_.emplace(name, picture);
            return picture;
        } catch (const Exception& error) {
            FailProperty(property, "Ressource '" + name + "': " + error.Message());
        }
    }

    FontStyles Styles(const DescriptionProperty& property) const {
        Expect(property, Kind::Set, "eine Menge wie [fsUnderline]");
        bool styles[4] = {};
        for (const std::string& item : property.value.items) {
            bool known = false;
            for (std::size_t i = 0; i < 4; ++i)
                if (item == kFontStyles[i]) known = styles[i] = true;
            if (!known) FailProperty(property, "unbekannter Schriftstil '" + item + "'");
        }
        return FontStyles{styles[0], styles[1], styles[2]};
    }

    // Reads and checks `property` as a value of `kind`.
    PropertyValue Read(const DescriptionProperty& property, ValueKind kind, std::span<const NamedValue> choices,
                       bool build) {
        PropertyValue value;
        switch (kind) {
            case ValueKind::Coordinate: value.integer = Within(property, Integer(property), kCoordinate); break;
            case ValueKind::Extent: value.integer = Within(property, NonNegative(property), kExtent); break;
            case ValueKind::ClientWidth:
                value.integer = clientWidth_ = Within(property, NonNegative(property), kClientExtent);
                CheckClientArea(property);
                break;
            case ValueKind::ClientHeight:
                value.integer = clientHeight_ = Within(property, NonNegative(property), kClientExtent);
                CheckClientArea(property);
                break;
            case ValueKind::FontHeight: value.integer = Within(property, Integer(property), kFontHeight); break;
            case ValueKind::PixelsPerInch:
                value.integer = Within(property, Positive(property), kPixelsPerInch);
                break;
            case ValueKind::TextHeight: value.integer = Within(property, Positive(property), kTextHeight); break;
            case ValueKind::Count: value.integer = NonNegative(property); break;
            case ValueKind::String: value.text = String(property); break;
            case ValueKind::Boolean: value.boolean = Boolean(property); break;
            case ValueKind::Choice: value.integer = Choice(property, choices); break;
            case ValueKind::Picture: value.picture = Picture(property, false); break;
            case ValueKind::Icon: value.picture = Picture(property, true); break;
            case ValueKind::Handler: value.handler = Handler(property, build); break;
            case ValueKind::FontStyle: value.styles = Styles(property); break;
            case ValueKind::Font: Unknown(property);  // a font is set through its own properties
        }
        return value;
    }

    // One property of a component of `published` class, set on `component`
    // unless that is null (the checking pass).
    void Property(const PublishedClass& published, TComponent* component, const DescriptionProperty& property,
                  bool build) {
        const std::string_view name = property.name;
        const std::size_t dot = name.find('.');
        const PropertyEntry<TComponent>* entry =
            FindEntry(published, name.substr(0, dot), dot != std::string_view::npos);
        if (!entry) Unknown(property);
        if (dot == std::string_view::npos) {
            PropertyValue value = Read(property, entry->kind, entry->choices, build);
            if (component && entry->set) entry->set(*component, value);
            return;
        }
        const PropertyEntry<TFont>* fontEntry = nullptr;
        for (const PropertyEntry<TFont>& candidate : kFontProperties)
            if (candidate.name == name.substr(dot + 1)) fontEntry = &candidate;
        if (!fontEntry) Unknown(property);
        PropertyValue value = Read(property, fontEntry->kind, fontEntry->choices, build);
        if (!component) return;
        if (fontEntry->set) fontEntry->set(entry->font(*component), value);
        entry->fontChanged(*component);
    }

private:
    // Refused at the property that completes the size, before any surface
    // of that size exists.
    void CheckClientArea(const DescriptionProperty& property) const {
        if (std::int64_t{clientWidth_} * clientHeight_ > kClientArea.highest)
            Fail(property.value.position, ClientAreaTooLarge(clientWidth_, clientHeight_));
    }

    TForm& form_;
    const ResourceTable& resources_;
    std::map<std::string, TPicture>& pictures_;
    const DescriptionObject* object_ = nullptr;
    int clientWidth_ = 0;  // the client size read so far
    int clientHeight_ = 0;
};

// A built control and the object it was read from, for errors that name it.
struct BuiltControl {
    TControl* control;
    const DescriptionObject* object;
    const PublishedClass* published;
};

// One pass over the description: checks only (build = false) or builds.
std::vector<BuiltControl> ReadComponents(TForm& form, const DescriptionObject& root, PropertyReader& reader,
                                         bool build) {
    std::vector<BuiltControl> controls;
    reader.Begin(root);
    for (const DescriptionProperty& property : root.properties)
        reader.Property(kFormClass, build ? &form : nullptr, property, build);

    for (const DescriptionObject& child : root.children) {
        reader.Begin(child);
        const PublishedClass* published = FindComponentClass(child.className);
        if (!published) reader.Fail(child.position, "unbekannte Klasse '" + child.className + "'");
        if (!child.children.empty())
            reader.Fail(child.children.front().position, "ein " + child.className + " kann keine anderen Komponenten halten");

        TComponent* component = nullptr;
        if (build) {
            component = published->create(&form);
            component->Name = child.name;
            if (auto* control = dynamic_cast<TControl*>(component)) {
                control->SetParent(&form);
                controls.push_back({control, &child, published});
            }
        }
        for (const DescriptionProperty& property : child.properties)
            reader.Property(*published, component, property, build);
    }
    return controls;
}

// Every member of the class must find a component of its class, by name.
void CheckMembers(const TForm& form, const DescriptionObject& root) {
    const FormClassInfo& info = form.ClassInfo();
    for (const MemberBinding& member : info.members) {
        const DescriptionObject* found = nullptr;
        for (const DescriptionObject& child : root.children)
            if (child.name == member.name) found = &child;
        if (!found)
            throw EReadError(Where(root.position) + std::string(info.className) + ": Feld '" +
                             std::string(member.name) + "' hat keine Komponente in der Beschreibung");
        if (found->className != member.className)
            throw EReadError(Where(found->position) + found->className + " '" + found->name + "': Feld '" +
                             std::string(member.name) + "' von " + std::string(info.className) + " ist ein " +
                             std::string(member.className));
    }
}

void BindMembers(TForm& form) {
    for (const MemberBinding& member : form.ClassInfo().members) {
        TComponent* component = form.FindComponent(member.name);
        if (!component || !member.assign(form, component))
            throw EReadError(std::string(form.ClassInfo().className) + ": Feld '" + std::string(member.name) +
                             "' konnte nicht gebunden werden");
    }
}

// The layout measure's arithmetic: value * numerator / denominator rounded
// half away from zero, worked out in floating point so that no ratio can
// overflow, and refused when it leaves `range`.
class Scaling {
public:
    Scaling(int numerator, int denominator, std::string cause)
        : numerator_(numerator), denominator_(denominator), cause_(std::move(cause)) {}

    int operator()(int value, const Range& range, std::string_view setting, const std::string& where) const {
        const double scaled = std::round(static_cast<double>(value) * numerator_ / denominator_);
        if (!(scaled >= range.lowest && scaled <= range.highest))
            Refuse(where, std::string(setting) + " = " + std::to_string(static_cast<std::int64_t>(scaled)) + ", " +
                              Outside(range));
        return static_cast<int>(scaled);
    }
    [[noreturn]] void Refuse(const std::string& where, const std::string& result) const {
        throw EReadError(where + cause_ + " ergäbe " + result);
    }

private:
    int numerator_;
    int denominator_;
    std::string cause_;
};

std::string Subject(const DescriptionObject& object) {
    return Where(object.position) + object.className + (object.name.empty() ? "" : " '" + object.name + "'") + ": ";
}

// The layout measure: a description records the pixels per inch and the
// line height of the form's font it was laid out with. Where this system
// measures that line otherwise, every place, size and font follows. Every
// result is held to the limits of the stored values, so a measure that
// would carry one out of them is refused before anything is changed.
void ApplyLayoutMeasure(TForm& form, const DescriptionObject& root, const std::vector<BuiltControl>& controls) {
    SystemSeam& system = form.Seam();
    const int screenPpi = ComponentHost::Required().PixelsPerInch();
    if (screenPpi != form.PixelsPerInch()) {
        const Scaling byPpi(screenPpi, form.PixelsPerInch(),
                            "die Umrechnung von " + std::to_string(form.PixelsPerInch()) + " auf " +
                                std::to_string(screenPpi) + " Pixel je Zoll");
        form.Font.Height = byPpi(form.Font.Height, kFontHeight, "Font.Height", Subject(root));
        form.FontChanged();
    }
    const int measured = form.Font.Resolve(system).LineHeight();
    if (measured == form.TextHeight() || measured <= 0) return;
    const Scaling byLine(measured, form.TextHeight(),
                         "das Layoutmaß (Zeilenhöhe " + std::to_string(measured) + " statt " +
                             std::to_string(form.TextHeight()) + ")");

    struct Scaled {
        TControl* control;
        Rect bounds;
        const PropertyEntry<TComponent>* font;  // the control's published font, if it has one
        int fontHeight;
    };
    std::vector<Scaled> results;
    results.reserve(controls.size());
    // Right and bottom edges may lie one window size beyond the last coordinate.
    constexpr Range kEdge{kCoordinate.lowest, kCoordinate.highest + kExtent.highest, kCoordinate.meaning};
    for (const BuiltControl& built : controls) {
        const std::string where = Subject(*built.object);
        const Rect r = built.control->BoundsRect();
        const int left = byLine(r.left, kCoordinate, "Left", where);
        const int top = byLine(r.top, kCoordinate, "Top", where);
        const int right = byLine(r.right, kEdge, "Left + Width", where);
        const int bottom = byLine(r.bottom, kEdge, "Top + Height", where);
        Scaled scaled{built.control, Rect{left, top, right, bottom}, nullptr, 0};
        if (right - left > kExtent.highest)
            byLine.Refuse(where, "Width = " + std::to_string(right - left) + ", " + Outside(kExtent));
        if (bottom - top > kExtent.highest)
            byLine.Refuse(where, "Height = " + std::to_string(bottom - top) + ", " + Outside(kExtent));
        scaled.font = FindEntry(*built.published, "Font", true);
        if (scaled.font)
            scaled.fontHeight = byLine(scaled.font->font(*built.control).Height, kFontHeight, "Font.Height", where);
        results.push_back(scaled);
    }
    const int clientWidth = byLine(form.ClientWidth(), kClientExtent, "ClientWidth", Subject(root));
    const int clientHeight = byLine(form.ClientHeight(), kClientExtent, "ClientHeight", Subject(root));
    if (std::int64_t{clientWidth} * clientHeight > kClientArea.highest)
        byLine.Refuse(Subject(root), ClientAreaTooLarge(clientWidth, clientHeight));

    for (const Scaled& scaled : results) {
        scaled.control->SetBounds(scaled.bounds.left, scaled.bounds.top, scaled.bounds.Width(),
                                  scaled.bounds.Height());
        if (!scaled.font) continue;
        scaled.font->font(*scaled.control).Height = scaled.fontHeight;
        scaled.font->fontChanged(*scaled.control);
    }
    form.SetClientSize(clientWidth, clientHeight);
    form.SetTextHeight(measured);
}

}  // namespace

void ReadFormDescription(TForm& form, const ResourceTable& resources) {
    const FormClassInfo& info = form.ClassInfo();
    const auto bytes = resources.Find(info.className);
    if (!bytes) throw EResNotFound("Ressource " + std::string(info.className) + " nicht gefunden");
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const DescriptionObject root = ParseDescription(text);

    if (root.className != info.className)
        throw EReadError(Where(root.position) + "die Beschreibung ist von der Klasse '" + root.className + "', nicht '" +
                         std::string(info.className) + "'");
    std::map<std::string, TPicture> pictures;
    PropertyReader reader(form, resources, pictures);
    ReadComponents(form, root, reader, /*build=*/false);
    CheckMembers(form, root);

    form.Name = root.name;
    const std::vector<BuiltControl> controls = ReadComponents(form, root, reader, /*build=*/true);
    BindMembers(form);
    ApplyLayoutMeasure(form, root, controls);
    form.Realign();
}
