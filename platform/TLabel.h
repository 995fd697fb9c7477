// A text label: an optional fill, then its caption from the top edge,
// aligned per line, optionally word-wrapped, cut to its rectangle.
#pragma once

#include <string>
#include <vector>

#include "Graphics.h"
#include "TControl.h"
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
    bool AutoSize = false;  // stored; these labels keep their rectangles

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

    std::vector<TextLine> lines_;
    bool linesValid_ = false;
    int linesWidth_ = 0;
};
