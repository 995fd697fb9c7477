// A text label: an optional fill, then its caption from the top edge,
// aligned per line, optionally word-wrapped, cut to its rectangle.
#pragma once

#include <string>
#include <vector>

#include "Colors.h"
#include "TControl.h"
#include "TFont.h"
#include "TextLayout.h"

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    static constexpr std::string_view ClassName = "TLabel";

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    // With ParentColor on, the label fills with its form's colour.
    TColor Color() const;
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    // Stored and kept, but these labels keep their rectangles either way.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    // With ParentFont on, the label takes its form's font.
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    TFont Font;
    // Font changes made after creation must be announced.
    void FontChanged();

    void Paint(Surface& surface, const Rect& clip) override;
    bool IsOpaque() const override { return !transparent_; }

private:
    void TextChanged();

    std::string caption_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool wordWrap_ = false;
    bool transparent_ = false;
    TColor color_ = colors::clBtnFace;
    bool parentColor_ = true;
    bool autoSize_ = false;
    bool parentFont_ = false;

    std::vector<TextLine> lines_;
    bool linesValid_ = false;
    int linesWidth_ = 0;  // device pixels, at linesScale_
    DeviceScale linesScale_;
};

inline constexpr PropertyEntry<TComponent> kLabelProperties[] = {
    PublishFont<&TLabel::Font, &TLabel::FontChanged>(),
    Publish<&TLabel::SetCaption>("Caption", ValueKind::String),
    Publish<&TLabel::SetAlignment>("Alignment", kAlignmentNames),
    Publish<&TLabel::SetWordWrap>("WordWrap", ValueKind::Boolean),
    Publish<&TLabel::SetTransparent>("Transparent", ValueKind::Boolean),
    Publish<&TLabel::SetColor>("Color", kColorNames),
    Publish<&TLabel::SetParentColor>("ParentColor", ValueKind::Boolean),
    Publish<&TLabel::SetParentFont>("ParentFont", ValueKind::Boolean),
    Publish<&TLabel::SetAutoSize>("AutoSize", ValueKind::Boolean),
};
inline constexpr PublishedClass kLabelClass{TLabel::ClassName, kLabelProperties, &kControlClass,
                                            &CreateComponent<TLabel>};
