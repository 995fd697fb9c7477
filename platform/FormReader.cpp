// Builds a form from its stored description. The whole description is
// checked first (classes, properties, value kinds, pictures, members and
// handlers); only a description that passed is built, so building never
// fails half-way on a fault in the text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BmpDecoder.h"
#include "DescriptionParser.h"
#include "Exception.h"
#include "IcoDecoder.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TTimer.h"

namespace {

using Kind = DescriptionValue::Kind;

// Turns the description stored under a form's class name into live components. ReadFormDescription
// parses the text and runs ReadComponents twice with one PropertyReader: first with null targets,
// which checks without building, then with real ones, which creates components and sets their
// values. CheckMembers stands between the two passes; BindMembers and ApplyLayoutMeasure follow
// them, filling the form's pointers and fitting places and fonts to this system. Both passes share
// a map of decoded pictures, so the second finds what the first decoded. Property methods
// therefore have to check a value before they ask whether there is a target.
template <class T> struct Named {
    std::string_view name;
    T value;
};

// Choice compares these names exactly, and a colour that is not listed here is refused.
constexpr Named<TColor> kColors[] = {
    {"clBlack", colors::clBlack},   {"clMaroon", colors::clMaroon},   {"clGreen", colors::clGreen},
    {"clOlive", colors::clOlive},   {"clNavy", colors::clNavy},       {"clPurple", colors::clPurple},
    {"clTeal", colors::clTeal},     {"clGray", colors::clGray},       {"clSilver", colors::clSilver},
    {"clRed", colors::clRed},       {"clLime", colors::clLime},       {"clYellow", colors::clYellow},
    {"clBlue", colors::clBlue},     {"clFuchsia", colors::clFuchsia}, {"clAqua", colors::clAqua},
    {"clWhite", colors::clWhite},   {"clWindowText", colors::clWindowText},
    {"clBtnFace", colors::clBtnFace}, {"clBtnText", colors::clBtnText},
};
constexpr Named<bool> kBooleans[] = {{"True", true}, {"False", false}};
constexpr Named<TAlignment> kAlignments[] = {
    {"taLeftJustify", TAlignment::taLeftJustify},
    {"taRightJustify", TAlignment::taRightJustify},
    {"taCenter", TAlignment::taCenter},
};
constexpr Named<TAlign> kAligns[] = {{"alNone", TAlign::alNone}, {"alClient", TAlign::alClient}};
constexpr Named<TFormBorderStyle> kBorderStyles[] = {
    {"bsNone", TFormBorderStyle::bsNone},           {"bsSingle", TFormBorderStyle::bsSingle},
    {"bsSizeable", TFormBorderStyle::bsSizeable},   {"bsDialog", TFormBorderStyle::bsDialog},
    {"bsToolWindow", TFormBorderStyle::bsToolWindow}, {"bsSizeToolWin", TFormBorderStyle::bsSizeToolWin},
};
constexpr Named<TPosition> kPositions[] = {
    {"poDesigned", TPosition::poDesigned},
    {"poDefault", TPosition::poDefault},
    {"poDefaultPosOnly", TPosition::poDefaultPosOnly},
    {"poDefaultSizeOnly", TPosition::poDefaultSizeOnly},
    {"poScreenCenter", TPosition::poScreenCenter},
    {"poDesktopCenter", TPosition::poDesktopCenter},
};
// Character sets are recorded in descriptions but change nothing here: all
// text is UTF-8.
constexpr Named<int> kCharsets[] = {{"DEFAULT_CHARSET", 1}, {"ANSI_CHARSET", 0}, {"SYMBOL_CHARSET", 2},
                                    {"OEM_CHARSET", 255}, {"EASTEUROPE_CHARSET", 238}};
// The order carries the meaning: FontProperty sets styles[i] for entry i and copies places 0, 1
// and 2 to Bold, Italic and Underline. Reordering the list would swap the styles.
constexpr std::string_view kFontStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

std::string Where(const SourcePosition& position) {
    return "line " + std::to_string(position.line) + ", column " + std::to_string(position.column) + ": ";
}

// The numbers a description may hold. Places and sizes stay within what a
// window system can hold (16-bit coordinates, as X11 and the classic window
// API have them), so that an edge, left + width, never overflows; font
// heights, pixels per inch and line heights stay where a font can still be
// opened quickly; the client area is limited on each side and in pixels,
// since its surface is allocated whole.
struct Range {
    // Both ends belong to the range.
    int lowest;
    int highest;
    const char* meaning;  // completes "außerhalb des Bereichs L bis H ..."
};
constexpr Range kCoordinate{-32768, 32767, "für Koordinaten in einem Fenster"};
constexpr Range kExtent{0, 32767, "für Größen in einem Fenster"};
constexpr Range kFontHeight{-LargestFontHeight, LargestFontHeight, "für Schrifthöhen in Pixeln"};
// The lower end also keeps zero out: ApplyLayoutMeasure divides by the form's PixelsPerInch.
constexpr Range kPixelsPerInch{24, 1200, "für Pixel je Zoll"};
// Starts at 1 because the stored TextHeight becomes the divisor of the line measure.
constexpr Range kTextHeight{1, 1000, "für Zeilenhöhen in Pixeln"};
// Two sides at this limit would make 2^28 pixels, four times the area allowed below, so the area
// needs its own test.
constexpr Range kClientExtent{0, 16384, "für die Client-Fläche eines Fensters"};
// 256 MiB of surface: more than an 8K screen (33 million pixels) shows.
constexpr std::int64_t kLargestClientArea = std::int64_t{1} << 26;

std::string Outside(const Range& range) {
    return "außerhalb des Bereichs " + std::to_string(range.lowest) + " bis " + std::to_string(range.highest) + " " +
           range.meaning;
}

std::string OutOfRange(std::int64_t value, const Range& range) {
    return std::to_string(value) + " liegt " + Outside(range);
}

std::string ClientAreaTooLarge(std::int64_t width, std::int64_t height) {
    return "die Client-Fläche " + std::to_string(width) + " × " + std::to_string(height) + " hätte " +
           std::to_string(width * height) + " Pixel, mehr als die erlaubten " + std::to_string(kLargestClientArea);
}

// Reads one component's properties. With no target it only checks them.
class PropertyReader {
public:
    // Keeps references, so the form, the resources and the map must outlive the reader.
    PropertyReader(TForm& form, const ResourceTable& resources, std::map<std::string, TPicture>& pictures)
        : form_(form), resources_(resources), pictures_(pictures) {}

    // Must come before any property of the component is read, since Fail dereferences object_. The
    // object is kept by address and has to stay alive while its properties are read.
    void Begin(const DescriptionObject& object) { object_ = &object; }

    [[noreturn]] void Fail(const SourcePosition& position, const std::string& what) const {
        std::string subject = std::string(object_->className);
        if (!object_->name.empty()) subject += " '" + object_->name + "'";
        throw EReadError(Where(position) + subject + ": " + what);
    }
    // Points at the value, while Unknown points at the property's name.
    [[noreturn]] void FailProperty(const DescriptionProperty& property, const std::string& what) const {
        Fail(property.value.position, "property '" + property.name + "': " + what);
    }
    [[noreturn]] void Unknown(const DescriptionProperty& property) const {
        Fail(property.position, "unknown property '" + property.name + "'");
    }

    // `what` completes the sentence "expected ...", so it needs its article.
    void Expect(const DescriptionProperty& property, Kind kind, const char* what) const {
        if (property.value.kind != kind) FailProperty(property, std::string("expected ") + what);
    }

    int Integer(const DescriptionProperty& property) const {
        Expect(property, Kind::Integer, "an integer");
        return property.value.integer;
    }
    // Tested before Within by its callers, so a negative size gets this message and not the one
    // about the range.
    int NonNegative(const DescriptionProperty& property) const {
        const int value = Integer(property);
        if (value < 0) FailProperty(property, "expected a value of 0 or more, got " + std::to_string(value));
        return value;
    }
    int Positive(const DescriptionProperty& property) const {
        const int value = Integer(property);
        if (value <= 0) FailProperty(property, "expected a positive value");
        return value;
    }
    // `value`, read from `property`, unless it lies outside `range`.
    int Within(const DescriptionProperty& property, int value, const Range& range) const {
        if (value < range.lowest || value > range.highest)
            Fail(property.value.position, "Eigenschaft '" + property.name + "': " + OutOfRange(value, range));
        return value;
    }
    std::string String(const DescriptionProperty& property) const {
        Expect(property, Kind::String, "a quoted string");
        return property.value.text;
    }
    // A value of the wrong kind and an unknown name both fall through to the same message, which
    // lists every allowed name. No return is needed after FailProperty because it does not return.
    template <class T, std::size_t N> T Choice(const DescriptionProperty& property, const Named<T> (&table)[N]) const {
        if (property.value.kind == Kind::Identifier)
            for (const auto& entry : table)
                if (entry.name == property.value.text) return entry.value;
        std::string allowed;
        for (const auto& entry : table) allowed += (allowed.empty() ? "" : ", ") + std::string(entry.name);
        FailProperty(property, "expected one of " + allowed);
    }
    bool Boolean(const DescriptionProperty& property) const { return Choice(property, kBooleans); }

    // Looks the name up in the form's handler table in both passes, so an unknown handler is found
    // before anything is built. The check pass gets an empty event in place of one bound to the
    // form.
    TNotifyEvent Handler(const DescriptionProperty& property, bool build) const {
        Expect(property, Kind::Identifier, "a handler name");
        for (const HandlerBinding& handler : form_.ClassInfo().handlers)
            if (handler.name == property.value.text) return build ? handler.make(form_) : TNotifyEvent{};
        FailProperty(property, "no handler '" + property.value.text + "' in " +
                                   std::string(form_.ClassInfo().className));
    }

    // Returns the picture for a resource name, decoding it on first use. The check pass fills the
    // map, so decoding faults show up there and the build pass merely looks pictures up.
    // Components that name the same resource share one Image, which is why it is held as const.
    TPicture Picture(const DescriptionProperty& property, bool icon) const {
        Expect(property, Kind::Resource, "a picture: resource 'file'");
        const std::string& name = property.value.text;
        if (const auto found = pictures_.find(name); found != pictures_.end()) return found->second;
        const auto bytes = resources_.Find(name);
        if (!bytes) FailProperty(property, "resource '" + name + "' not found");
        try {
            auto picture = std::make_shared<const Image>(icon ? DecodeIco(*bytes) : DecodeBmp(*bytes));
            // Stored only after decoding has succeeded, so a failed picture leaves no entry
            // behind.
            pictures_.emplace(name, picture);
            return picture;
        } catch (const Exception& error) {
            // Wraps the decoder's message, which knows nothing of the description, in the position
            // and name of the property.
            FailProperty(property, "resource '" + name + "': " + error.Message());
        }
    }

    // Font.* properties; false when the property is not one of them.
    bool FontProperty(TFont* font, const DescriptionProperty& property) const {
        // Each branch reads and checks its value first and touches the font only when there is
        // one. That keeps the check pass as strict as the build pass.
        const std::string& name = property.name;
        if (name == "Font.Name") {
            std::string value = String(property);
            if (font) font->Name = std::move(value);
        } else if (name == "Font.Height") {
            const int value = Within(property, Integer(property), kFontHeight);
            if (font) font->Height = value;
        } else if (name == "Font.Color") {
            const TColor value = Choice(property, kColors);
            if (font) font->Color = value;
        } else if (name == "Font.Charset") {
            Choice(property, kCharsets);
        } else if (name == "Font.Style") {
            Expect(property, Kind::Set, "a set such as [fsUnderline]");
            // Begins with no style set, so the set replaces earlier styles rather than adding to
            // them: an empty set clears all of them.
            bool styles[4] = {};
            for (const std::string& item : property.value.items) {
                bool known = false;
                for (std::size_t i = 0; i < 4; ++i)
                    if (item == kFontStyles[i]) known = styles[i] = true;
                // Tested for each item, so one unknown name refuses the whole set.
                if (!known) FailProperty(property, "unknown font style '" + item + "'");
            }
            if (font) {
                font->Bold = styles[0];
                font->Italic = styles[1];
                font->Underline = styles[2];
            }
        } else {
            // Tells the caller to try its own property names; nothing has been read or changed.
            return false;
        }
        // Reached for accepted font properties alone, since other names have returned above.
        if (font) font->Changed();
        return true;
    }

    // Properties every control has; false when the property is not one of them.
    bool ControlProperty(TControl* control, const DescriptionProperty& property, bool build) const {
        // A null control means checking only, as in FontProperty. The values are still read, so
        // range and kind faults are found without a control.
        const std::string& name = property.name;
        if (name == "Left") {
            const int value = Within(property, Integer(property), kCoordinate);
            if (control) control->SetLeft(value);
        } else if (name == "Top") {
            const int value = Within(property, Integer(property), kCoordinate);
            if (control) control->SetTop(value);
        } else if (name == "Width") {
            // NonNegative has dealt with values below 0, which leaves Within the upper limit.
            const int value = Within(property, NonNegative(property), kExtent);
            if (control) control->SetWidth(value);
        } else if (name == "Height") {
            const int value = Within(property, NonNegative(property), kExtent);
            if (control) control->SetHeight(value);
        } else if (name == "Visible") {
            const bool value = Boolean(property);
            if (control) control->SetVisible(value);
        } else if (name == "Align") {
            const TAlign value = Choice(property, kAligns);
            if (control) control->SetAlign(value);
        } else if (name == "OnClick") {
            // Looked up before the test for a control, so that the check pass rejects unknown
            // handlers too.
            TNotifyEvent handler = Handler(property, build);
            if (control) control->OnClick = std::move(handler);
        } else if (name == "OnDblClick") {
            TNotifyEvent handler = Handler(property, build);
            if (control) control->OnDblClick = std::move(handler);
        } else {
            return false;
        }
        return true;
    }

    // Tries the names shared by all controls, then the font names, then the label's own. A name
    // that none of them takes ends in Unknown, so a misspelt property is never skipped silently.
    void LabelProperty(TLabel* label, const DescriptionProperty& property, bool build) const {
        const std::string& name = property.name;
        if (ControlProperty(label, property, build)) return;
        // The address is taken only from a real label; a null label must become a null font, not
        // an offset from null.
        if (FontProperty(label ? &label->Font : nullptr, property)) {
            // Changing the Font member does not go through a setter of the label, so the label is
            // told separately.
            if (label) label->FontChanged();
        } else if (name == "Caption") {
            std::string value = String(property);
            if (label) label->SetCaption(std::move(value));
        } else if (name == "Alignment") {
            const TAlignment value = Choice(property, kAlignments);
            if (label) label->SetAlignment(value);
        } else if (name == "WordWrap") {
            const bool value = Boolean(property);
            if (label) label->SetWordWrap(value);
        } else if (name == "Transparent") {
            const bool value = Boolean(property);
            if (label) label->SetTransparent(value);
        } else if (name == "Color") {
            const TColor value = Choice(property, kColors);
            if (label) label->SetColor(value);
        } else if (name == "ParentColor") {
            const bool value = Boolean(property);
            if (label) label->SetParentColor(value);
        } else if (name == "ParentFont") {
            const bool value = Boolean(property);
            // Copies the form's font once, at this point in the text; it is not a lasting link.
            // Font properties that come earlier in the component are overwritten and later ones
            // are kept. False changes nothing.
            if (label && value) label->Font = form_.Font;
        } else if (name == "AutoSize") {
            const bool value = Boolean(property);
            if (label) label->AutoSize = value;
        } else {
            Unknown(property);
        }
    }

    void ImageProperty(TImage* image, const DescriptionProperty& property, bool build) const {
        const std::string& name = property.name;
        if (ControlProperty(image, property, build)) return;
        if (name == "Picture") {
            // Called in both passes with icon = false, so the resource has to decode as a bitmap
            // even before an image exists.
            TPicture picture = Picture(property, false);
            if (image) image->SetPicture(std::move(picture));
        } else if (name == "AutoSize") {
            const bool value = Boolean(property);
            if (image) image->SetAutoSize(value);
        } else if (name == "Stretch") {
            const bool value = Boolean(property);
            if (image) image->SetStretch(value);
        } else if (name == "Center") {
            const bool value = Boolean(property);
            if (image) image->SetCenter(value);
        } else {
            Unknown(property);
        }
    }

    // Follows the same order as LabelProperty: shared control names, font names, the button's own
    // names, then refusal.
    void ButtonProperty(TButton* button, const DescriptionProperty& property, bool build) const {
        const std::string& name = property.name;
        if (ControlProperty(button, property, build)) return;
        if (FontProperty(button ? &button->Font : nullptr, property)) {
            if (button) button->FontChanged();
        } else if (name == "Caption") {
            std::string value = String(property);
            if (button) button->SetCaption(std::move(value));
        } else if (name == "TabOrder") {
            const int value = NonNegative(property);
            if (button) button->TabOrder = value;
        } else if (name == "ParentFont") {
            const bool value = Boolean(property);
            // Order counts here as it does for labels: the copy replaces what earlier font
            // properties set.
            if (button && value) button->Font = form_.Font;
        } else {
            Unknown(property);
        }
    }

    // Does not go through ControlProperty, so a timer that carries a place or size such as Left is
    // refused as having an unknown property.
    void TimerProperty(TTimer* timer, const DescriptionProperty& property, bool build) const {
        const std::string& name = property.name;
        if (name == "Enabled") {
            const bool value = Boolean(property);
            if (timer) timer->SetEnabled(value);
        } else if (name == "Interval") {
            // Any interval up to int's end: the queue stops deadlines at the
            // end of the clock instead of letting them wrap.
            const int value = NonNegative(property);
            // The cast keeps the value, since NonNegative has ruled out negative ones.
            if (timer) timer->SetInterval(static_cast<std::uint32_t>(value));
        } else if (name == "OnTimer") {
            TNotifyEvent handler = Handler(property, build);
            if (timer) timer->SetOnTimer(std::move(handler));
        } else {
            Unknown(property);
        }
    }

    // Not const like its siblings, because it remembers the client size between two properties.
    void FormProperty(TForm* form, const DescriptionProperty& property, bool build) {
        const std::string& name = property.name;
        if (FontProperty(form ? &form->Font : nullptr, property)) return;
        if (name == "Caption") {
            std::string value = String(property);
            if (form) form->Caption = std::move(value);
        } else if (name == "Left") {
            const int value = Within(property, Integer(property), kCoordinate);
            if (form) form->Left = value;
        } else if (name == "Top") {
            const int value = Within(property, Integer(property), kCoordinate);
            if (form) form->Top = value;
        } else if (name == "ClientWidth") {
            // The check pass leaves the form untouched, so the size read so far is kept in the
            // reader. In that pass, until the second side arrives, the other one is 0 and the area
            // test passes.
            clientWidth_ = Within(property, NonNegative(property), kClientExtent);
            CheckClientArea(property);
            // One side is set at a time, and the form supplies the other, so the two properties
            // may come in either order.
            if (form) form->SetClientSize(clientWidth_, form->ClientHeight());
        } else if (name == "ClientHeight") {
            clientHeight_ = Within(property, NonNegative(property), kClientExtent);
            CheckClientArea(property);
            if (form) form->SetClientSize(form->ClientWidth(), clientHeight_);
        } else if (name == "BorderStyle") {
            const TFormBorderStyle value = Choice(property, kBorderStyles);
            if (form) form->BorderStyle = value;
        } else if (name == "Position") {
            const TPosition value = Choice(property, kPositions);
            if (form) form->Position = value;
        } else if (name == "Color") {
            const TColor value = Choice(property, kColors);
            if (form) form->SetColor(value);
        } else if (name == "Icon") {
            // icon = true selects the icon decoder; the result goes into the same map as the
            // bitmaps.
            TPicture icon = Picture(property, true);
            if (form) form->Icon = std::move(icon);
        } else if (name == "PixelsPerInch") {
            const int value = Within(property, Positive(property), kPixelsPerInch);
            if (form) form->PixelsPerInch = value;
        } else if (name == "TextHeight") {
            const int value = Within(property, Positive(property), kTextHeight);
            if (form) form->TextHeight = value;
        } else if (name == "OnCreate") {
            // The handler is stored here, not run.
            TNotifyEvent handler = Handler(property, build);
            if (form) form->OnCreate = std::move(handler);
        } else {
            Unknown(property);
        }
    }

private:
    // Refused at the property that completes the size, before any surface
    // of that size exists.
    void CheckClientArea(const DescriptionProperty& property) const {
        // One side is widened first so that the product is worked out in 64 bits.
        if (std::int64_t{clientWidth_} * clientHeight_ > kLargestClientArea)
            Fail(property.value.position, ClientAreaTooLarge(clientWidth_, clientHeight_));
    }

    // Used in both passes for the class tables and for the font that ParentFont copies. Property
    // values are written through the target parameters, never through this reference.
    TForm& form_;
    const ResourceTable& resources_;
    std::map<std::string, TPicture>& pictures_;
    // Null until Begin is called.
    const DescriptionObject* object_ = nullptr;
    int clientWidth_ = 0;  // the client size read so far
    int clientHeight_ = 0;
};

// Guards the if-chains in ReadComponents, whose last branch takes whatever is left to be a TTimer.
// A new component class must be added here and in both chains, or it would be built and read as a
// timer.
bool IsComponentClass(std::string_view name) {
    return name == TLabel::ClassName || name == TImage::ClassName || name == TButton::ClassName ||
           name == TTimer::ClassName;
}

// A built control and the object it was read from, for errors that name it.
struct BuiltControl {
    // Neither pointer owns anything. The object lies inside the parsed description, which has to
    // live as long as this record.
    TControl* control;
    const DescriptionObject* object;
};

// One pass over the description: checks only (build = false) or builds.
std::vector<BuiltControl> ReadComponents(TForm& form, const DescriptionObject& root, PropertyReader& reader,
                                         bool build) {
    std::vector<BuiltControl> controls;
    reader.Begin(root);
    // The form's own properties come before its children, so a child with ParentFont copies the
    // form's finished font.
    for (const DescriptionProperty& property : root.properties) reader.FormProperty(build ? &form : nullptr, property, build);

    for (const DescriptionObject& child : root.children) {
        reader.Begin(child);
        if (!IsComponentClass(child.className))
            reader.Fail(child.position, "unknown class '" + child.className + "'");
        // Components nest one level deep. The message points at the first inner component, not at
        // the one that holds it.
        if (!child.children.empty())
            reader.Fail(child.children.front().position, "a " + child.className + " cannot hold other components");

        // Stays null in the check pass. The casts below turn it into a null target, which tells
        // the property methods not to set anything.
        TComponent* component = nullptr;
        if (build) {
            // The form is passed as owner, and nothing in this function deletes the component.
            if (child.className == TLabel::ClassName) component = new TLabel(&form);
            else if (child.className == TImage::ClassName) component = new TImage(&form);
            else if (child.className == TButton::ClassName) component = new TButton(&form);
            else component = new TTimer(&form);
            // BindMembers later finds the component by this name.
            component->Name = child.name;
            // Timers are not wanted in the list: they have no bounds to scale and no parent window
            // to be placed in.
            if (auto* control = dynamic_cast<TControl*>(component)) {
                control->SetParent(&form);
                controls.push_back({control, &child});
            }
        }
        // The casts are not checked at run time. They hold because this chain tests the same class
        // names in the same order as the one that created the component.
        for (const DescriptionProperty& property : child.properties) {
            if (child.className == TLabel::ClassName) reader.LabelProperty(static_cast<TLabel*>(component), property, build);
            else if (child.className == TImage::ClassName) reader.ImageProperty(static_cast<TImage*>(component), property, build);
            else if (child.className == TButton::ClassName) reader.ButtonProperty(static_cast<TButton*>(component), property, build);
            else reader.TimerProperty(static_cast<TTimer*>(component), property, build);
        }
    }
    // Empty after a check pass, since nothing was built.
    return controls;
}

// Every member of the class must find a component of its class, by name.
void CheckMembers(const TForm& form, const DescriptionObject& root) {
    const FormClassInfo& info = form.ClassInfo();
    for (const MemberBinding& member : info.members) {
        const DescriptionObject* found = nullptr;
        for (const DescriptionObject& child : root.children)
            if (child.name == member.name) found = &child;
        // There is no component to point at, so the message gives the position of the form itself.
        if (!found)
            throw EReadError(Where(root.position) + std::string(info.className) + ": member '" +
                             std::string(member.name) + "' has no component in the description");
        // Class names are compared as text, so the component must have exactly the class the
        // member declares. This is what keeps a label from being bound to an image pointer.
        if (found->className != member.className)
            throw EReadError(Where(found->position) + found->className + " '" + found->name + "': member '" +
                             std::string(member.name) + "' of " + std::string(info.className) + " is a " +
                             std::string(member.className));
    }
}

// Fills the form's pointers and so has to follow the build pass. CheckMembers has already matched
// names and classes against the text; this step tests the built objects, where assign reports
// whether it took the component.
void BindMembers(TForm& form) {
    for (const MemberBinding& member : form.ClassInfo().members) {
        TComponent* component = form.FindComponent(member.name);
        if (!component || !member.assign(form, component))
            throw EReadError(std::string(form.ClassInfo().className) + ": member '" + std::string(member.name) +
                             "' could not be bound");
    }
}

// The layout measure's arithmetic: value * numerator / denominator rounded
// half away from zero, worked out in floating point so that no ratio can
// overflow, and refused when it leaves `range`.
class Scaling {
public:
    // The denominator must not be 0. `cause` opens the message when a result is refused.
    Scaling(int numerator, int denominator, std::string cause)
        : numerator_(numerator), denominator_(denominator), cause_(std::move(cause)) {}

    int operator()(int value, const Range& range, std::string_view setting, const std::string& where) const {
        // A ratio of 3 to 2 takes 25 to 37.5 and then 38, and -25 to -38, so positive and negative
        // values are treated alike.
        const double scaled = std::round(static_cast<double>(value) * numerator_ / denominator_);
        // Written as "not inside" rather than "outside" so that a result that is not a number is
        // refused as well, and the cast below never sees one.
        if (!(scaled >= range.lowest && scaled <= range.highest))
            Refuse(where, std::string(setting) + " = " + std::to_string(static_cast<std::int64_t>(scaled)) + ", " +
                              Outside(range));
        return static_cast<int>(scaled);
    }
    // Puts the sentence together as component, cause and result, so the reader sees which measure
    // drove the value out of its range.
    [[noreturn]] void Refuse(const std::string& where, const std::string& result) const {
        throw EReadError(where + cause_ + " ergäbe " + result);
    }

private:
    int numerator_;
    int denominator_;
    std::string cause_;
};

// Names a whole component for messages that belong to no single property.
std::string Subject(const DescriptionObject& object) {
    return Where(object.position) + object.className + (object.name.empty() ? "" : " '" + object.name + "'") + ": ";
}

// The layout measure: a description records the pixels per inch and the
// line height of the form's font it was laid out with. Where this system
// measures that line otherwise, every place, size and font follows. Every
// result is held to the limits of the stored values, so a measure that
// would carry one out of them is refused before anything is changed.
void ApplyLayoutMeasure(TForm& form, const DescriptionObject& root, const std::vector<BuiltControl>& controls) {
    System& system = form.Sys();
    const int screenPpi = system.PixelsPerInch();
    // Only the form's own font is converted by resolution. Controls take no part in this step,
    // because the line height measured below already contains the change. Going from 96 to 120
    // pixels per inch, a height of -11 becomes -13.75 and then -14.
    if (screenPpi != form.PixelsPerInch) {
        const Scaling byPpi(screenPpi, form.PixelsPerInch,
                            "die Umrechnung von " + std::to_string(form.PixelsPerInch) + " auf " +
                                std::to_string(screenPpi) + " Pixel je Zoll");
        form.Font.Height = byPpi(form.Font.Height, kFontHeight, "Font.Height", Subject(root));
        // Height was written directly, so the change is announced before the font is resolved for
        // measuring.
        form.Font.Changed();
    }
    // Measured after the conversion above; the other way round, the ratio below would miss the
    // difference in resolution.
    const int measured = form.Font.Resolve(system).LineHeight();
    // With equal heights the ratio would be 1. A height of 0 or less cannot serve as a measure and
    // leaves the layout as it was stored.
    if (measured == form.TextHeight || measured <= 0) return;
    const Scaling byLine(measured, form.TextHeight,
                         "das Layoutmaß (Zeilenhöhe " + std::to_string(measured) + " statt " +
                             std::to_string(form.TextHeight) + ")");

    // New values wait here until every control and the client area have passed their limits. One
    // refused value therefore leaves all the controls with their old bounds and fonts.
    struct Scaled {
        TControl* control;
        Rect bounds;
        TFont* font;
        int fontHeight;
    };
    std::vector<Scaled> results;
    results.reserve(controls.size());
    // Right and bottom edges may lie one window size beyond the last coordinate.
    constexpr Range kEdge{kCoordinate.lowest, kCoordinate.highest + kExtent.highest, kCoordinate.meaning};
    for (const BuiltControl& built : controls) {
        const std::string where = Subject(*built.object);
        const Rect r = built.control->BoundsRect();
        // Edges are scaled, not widths, so controls that touch still touch afterwards. At 16 to
        // 13, a control at left 2 with width 5 gets the edges 2 and 9, and a neighbour at 7 also
        // moves to 9. Scaling the width alone would give 6 and leave a gap of one pixel.
        const int left = byLine(r.left, kCoordinate, "Left", where);
        const int top = byLine(r.top, kCoordinate, "Top", where);
        const int right = byLine(r.right, kEdge, "Left + Width", where);
        const int bottom = byLine(r.bottom, kEdge, "Top + Height", where);
        Scaled scaled{built.control, Rect{left, top, right, bottom}, nullptr, 0};
        // Two edges can each be in range and still lie too far apart: -32768 and 65534 would make
        // a width of 98302.
        if (right - left > kExtent.highest)
            byLine.Refuse(where, "Width = " + std::to_string(right - left) + ", " + Outside(kExtent));
        if (bottom - top > kExtent.highest)
            byLine.Refuse(where, "Height = " + std::to_string(bottom - top) + ", " + Outside(kExtent));
        // Labels and buttons each have a Font of their own, so both classes are tried. For other
        // controls the pointer stays null and the font steps are skipped.
        if (auto* label = dynamic_cast<TLabel*>(built.control)) scaled.font = &label->Font;
        else if (auto* button = dynamic_cast<TButton*>(built.control)) scaled.font = &button->Font;
        if (scaled.font) scaled.fontHeight = byLine(scaled.font->Height, kFontHeight, "Font.Height", where);
        results.push_back(scaled);
    }
    // Worked out before the loop that applies the results, so that a client area over the limit is
    // also refused in time.
    const int clientWidth = byLine(form.ClientWidth(), kClientExtent, "ClientWidth", Subject(root));
    const int clientHeight = byLine(form.ClientHeight(), kClientExtent, "ClientHeight", Subject(root));
    // Both sides can pass their own range while their product is too large.
    if (std::int64_t{clientWidth} * clientHeight > kLargestClientArea)
        byLine.Refuse(Subject(root), ClientAreaTooLarge(clientWidth, clientHeight));

    // From here on nothing is tested any more; the values were all checked above.
    for (const Scaled& scaled : results) {
        scaled.control->SetBounds(scaled.bounds.left, scaled.bounds.top, scaled.bounds.Width(),
                                  scaled.bounds.Height());
        if (!scaled.font) continue;
        scaled.font->Height = scaled.fontHeight;
        // The font pointer was set for labels and buttons alone, so what is not a label here must
        // be a button and the unchecked cast holds.
        if (auto* label = dynamic_cast<TLabel*>(scaled.control)) label->FontChanged();
        else static_cast<TButton*>(scaled.control)->FontChanged();
    }
    form.SetClientSize(clientWidth, clientHeight);
    // The form now records the line height its layout really follows.
    form.TextHeight = measured;
}

}  // namespace

// Fills a form from the resource named after its class. Nothing here removes components the form
// already has, so a second call on the same form would add a second set.
void ReadFormDescription(TForm& form, const ResourceTable& resources) {
    const FormClassInfo& info = form.ClassInfo();
    const auto bytes = resources.Find(info.className);
    if (!bytes) throw EResNotFound("Ressource " + std::string(info.className) + " nicht gefunden");
    // A view of the resource's bytes, not a copy.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Must live to the end of this function: the reader and the list of built controls point into
    // it.
    const DescriptionObject root = ParseDescription(text);

    // Checked before the properties, because handlers and members are looked up in the tables of
    // the form's own class.
    if (root.className != info.className)
        throw EReadError(Where(root.position) + "the description is of class '" + root.className + "', not '" +
                         std::string(info.className) + "'");
    // Shared by both passes and dropped at the end of the call. The components keep the pictures
    // they were given.
    std::map<std::string, TPicture> pictures;
    PropertyReader reader(form, resources, pictures);
    // Run for its exceptions; the returned list is empty.
    ReadComponents(form, root, reader, /*build=*/false);
    // The last check of the text before the form is changed.
    CheckMembers(form, root);

    form.Name = root.name;
    const std::vector<BuiltControl> controls = ReadComponents(form, root, reader, /*build=*/true);
    // Needs the named components of the build pass, so it cannot come earlier.
    BindMembers(form);
    ApplyLayoutMeasure(form, root, controls);
    // Comes last, when bounds and client size are final, so that aligned controls are fitted to
    // the scaled window and not to the stored one.
    form.Realign();
}
