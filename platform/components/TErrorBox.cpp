// Layout and drawing of the error box. It sizes itself to its text: lines
// wrap at a readable width, and a short message still gets a box wide enough
// for its caption's sake.
#include "TErrorBox.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "TButton.h"
#include "TImage.h"
#include "TLabel.h"
#include "TextLayout.h"

namespace {
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kGap = 12;
constexpr int kMaxTextWidth = 420;
constexpr int kMaxTextHeight = 600;  // a longer message is cut, the box stays on the screen
constexpr int kMinClientWidth = 180;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

// One pixel's share of a shape, from a 4 x 4 grid of samples: smooth edges
// without a drawing library.
template <class Inside> int Coverage(int x, int y, Inside inside) {
    // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on both axes. All 16 inside give 255, and
    // 8 give 8 * 255 / 16 = 127.
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
    return hits * 255 / 16;
}

// Coverage 0 leaves `under` and 255 gives exactly `over`. The channels are signed ints because b -
// a may be negative: from 255 to 212 at 127 the step is -21, giving 234. The top byte is dropped,
// so the caller sets it.
std::uint32_t Mix(std::uint32_t under, std::uint32_t over, int coverage) {
    auto channel = [&](int shift) {
        const int a = static_cast<int>((under >> shift) & 0xFF);
        const int b = static_cast<int>((over >> shift) & 0xFF);
        return static_cast<std::uint32_t>(a + (b - a) * coverage / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}
}  // namespace

Image MakeErrorIcon(int size, std::uint32_t background) {
    constexpr std::uint32_t kRed = 0xD42020;
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    const double centre = size / 2.0;
    // The half pixel taken off keeps the smoothed rim inside the image: size 32 gives a radius of
    // 15.5 about 16.
    const double radius = size / 2.0 - 0.5;
    const double arm = size * 0.22;     // half the cross's reach
    const double stroke = size * 0.075;  // half the bar's thickness
    Image icon;
    icon.width = size;
    icon.height = size;
    icon.pixels.resize(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int disc = Coverage(x, y, [&](double px, double py) {
                return std::hypot(px - centre, py - centre) <= radius;
            });
            const int cross = Coverage(x, y, [&](double px, double py) {
                const double dx = px - centre, dy = py - centre;
                // Without this square limit the diagonal bars would run on to the disc's rim. At
                // size 32 it is 7.04 + 2.4 = 9.44 pixels each way.
                if (std::abs(dx) > arm + stroke || std::abs(dy) > arm + stroke) return false;
                // Distance from either diagonal.
                return std::abs(dx - dy) / std::sqrt(2.0) <= stroke || std::abs(dx + dy) / std::sqrt(2.0) <= stroke;
            });
            // Red goes on first, then white. The smaller coverage keeps the cross from painting
            // outside the disc.
            const std::uint32_t rgb = Mix(Mix(background, kRed, disc), kWhite, std::min(cross, disc));
            icon.pixels[static_cast<std::size_t>(y) * size + x] = 0xFF000000u | rgb;
        }
    }
    return icon;
}

TErrorBox::TErrorBox(const std::string& caption, const std::string& text) : TForm(nullptr), text_(text) {
    windowKind_ = WindowKind::ModalDialog;
    Name = "ErrorBox";
    SetCaption(caption);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poMainFormCenter);
    SetColor(colors::clBtnFace);

    icon_ = new TImage(this);
    icon_->SetPicture(MakePicture(MakeErrorIcon(kIconSize, colors::clBtnFace)));
    icon_->SetParent(this);

    message_ = new TLabel(this);
    message_->SetWordWrap(true);
    message_->SetCaption(text);
    message_->SetParent(this);

    ok_ = new TButton(this);
    ok_->SetCaption("OK");
    ok_->SetCancel(true);
    ok_->SetTabOrder(0);
    ok_->OnClick = [this](TObject*) { Close(); };
    ok_->SetParent(this);

    ArrangeFor(text);
}

void TErrorBox::ArrangeFor(const std::string& text) {
    const FontRequest request = Seam().MessageFont();
    for (TFont* font : {&message_->Font, &ok_->Font}) {
        font->Name = request.name;
        font->Height = request.height;
        font->Color = colors::clWindowText;
    }
    // Announced after the direct writes to the font and before Resolve below, so that measuring
    // follows the new name and height.
    message_->FontChanged();
    ok_->FontChanged();

    const Typeface& font = message_->Font.Resolve(Seam());
    const std::vector<TextLine> lines = LayOutText(text, font, kMaxTextWidth, TAlignment::taLeftJustify, true);
    int textWidth = 0;
    // Starting from one line's height leaves room for a line even when the layout yields none.
    int textHeight = font.LineHeight();
    for (const TextLine& line : lines) {
        textWidth = std::max(textWidth, line.x + font.TextWidth(line.text));
        textHeight = std::max(textHeight, line.y + font.LineHeight());
    }
    // One spare pixel beyond the widest line, within the limit: 100 becomes 101, while 420 stays
    // 420.
    textWidth = std::min(textWidth + 1, kMaxTextWidth);
    textHeight = std::min(textHeight, kMaxTextHeight);

    const int textLeft = kMargin + kIconSize + kGap;
    const int contentHeight = std::max(kIconSize, textHeight);
    // A short message stands beside the icon's middle, a long one from its top.
    const int textTop = kMargin + (contentHeight - textHeight) / 2;
    // The text starts at 12 + 32 + 12 = 56. With a text width of 101 the sum is 169, so the
    // minimum of 180 applies; the widest box is 56 + 420 + 12 = 488.
    const int clientWidth = std::max(textLeft + textWidth + kMargin, kMinClientWidth);
    const int buttonTop = kMargin + contentHeight + kGap + 4;

    // The icon is centred on the content height: beside text 100 high its top is 12 + 34 = 46.
    icon_->SetBounds(kMargin, kMargin + (contentHeight - kIconSize) / 2, kIconSize, kIconSize);
    message_->SetBounds(textLeft, textTop, textWidth, textHeight);
    ok_->SetBounds((clientWidth - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight);
    // For a one-line message no taller than the icon, the button's top is 12 + 32 + 12 + 4 = 60
    // and the client height 60 + 23 + 12 = 95.
    SetClientSize(clientWidth, buttonTop + kButtonHeight + kMargin);
}
