// A top-level window: its own settings, the controls it shows in creation
// order, the repaint bookkeeping, and the capture and focus by which it hands
// input to its controls. Derived form classes add members and handlers and
// declare them in ClassInfo() for the description reader.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "Colors.h"
#include "ControlParent.h"
#include "DeviceScale.h"
#include "DirtyAreas.h"
#include "FormClass.h"
#include "Geometry.h"
#include "NamedValue.h"
#include "Published.h"
#include "ScaledPictures.h"
#include "Surface.h"
#include "System.h"
#include "TComponent.h"
#include "TFont.h"
#include "TPicture.h"

class TControl;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter
};
inline constexpr NamedValue kBorderStyleNames[] = {
    {"bsNone", static_cast<int>(TFormBorderStyle::bsNone)},
    {"bsSingle", static_cast<int>(TFormBorderStyle::bsSingle)},
    {"bsSizeable", static_cast<int>(TFormBorderStyle::bsSizeable)},
    {"bsDialog", static_cast<int>(TFormBorderStyle::bsDialog)},
    {"bsToolWindow", static_cast<int>(TFormBorderStyle::bsToolWindow)},
    {"bsSizeToolWin", static_cast<int>(TFormBorderStyle::bsSizeToolWin)},
};
// A stored form is never centred over another: that is for the error box.
inline constexpr NamedValue kPositionNames[] = {
    {"poDesigned", static_cast<int>(TPosition::poDesigned)},
    {"poDefault", static_cast<int>(TPosition::poDefault)},
    {"poDefaultPosOnly", static_cast<int>(TPosition::poDefaultPosOnly)},
    {"poDefaultSizeOnly", static_cast<int>(TPosition::poDefaultSizeOnly)},
    {"poScreenCenter", static_cast<int>(TPosition::poScreenCenter)},
    {"poDesktopCenter", static_cast<int>(TPosition::poDesktopCenter)},
};

class TForm : public TComponent, public ControlParent {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    static constexpr std::string_view ClassName = "TForm";
    // The members and handlers the description may bind; none for a plain form.
    virtual const FormClassInfo& ClassInfo() const;

    // Settings as stored. The window takes its caption and icon when it is
    // created, and a later change is only stored; Left and Top are where
    // the window was last placed.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);
    int Left() const { return left_; }
    void SetLeft(int value);
    int Top() const { return top_; }
    void SetTop(int value);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value);
    const TPicture& Icon() const { return icon_; }
    void SetIcon(TPicture value);
    // The layout measure the description was made with (see the reader).
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value);
    int TextHeight() const { return textHeight_; }
    void SetTextHeight(int value);
    TFont Font;
    // Font changes made after creation must be announced.
    void FontChanged();
    TNotifyEvent OnCreate;

    TColor Color() const override { return color_; }
    void SetColor(TColor value);
    int ClientWidth() const { return clientWidth_; }
    void SetClientWidth(int value) { SetClientSize(value, clientHeight_); }
    int ClientHeight() const { return clientHeight_; }
    void SetClientHeight(int value) { SetClientSize(clientWidth_, value); }
    void SetClientSize(int width, int height);
    Rect ClientRect() const { return Rect{0, 0, clientWidth_, clientHeight_}; }

    // The close operation: for the main form, asks the application to end;
    // any other form is hidden (a modal one ends its modal loop so).
    void Close();
    // Makes the window visible; the first time, centres it if asked to.
    void Show();
    bool Showing() const { return shown_; }
    // Shows the form over the others and runs the loop until it is closed;
    // meanwhile no other window of the program takes input.
    void ShowModal();

    // Controls in creation order, which is also the stacking order.
    const std::vector<TControl*>& Controls() const { return controls_; }
    // The control with the keyboard focus.
    TControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TControl* control);

    // Repaint bookkeeping: areas to redraw at the next repaint.
    void InvalidateRect(const Rect& area) override;
    void InvalidateAll() { InvalidateRect(ClientRect()); }
    bool NeedsRepaint() const { return !dirty_.Empty() || !moved_.empty() || paintFailure_; }
    // Draws the marked areas into the surface and hands them to the system.
    void Repaint();
    // The window's pixels: device pixels at Scale().
    const Surface& Canvas() const { return surface_; }

    // The window's device scale (see System.h), and the news of the system
    // about it: client sizes in device pixels.
    const DeviceScale& Scale() const override { return scale_; }
    const Image& ScaledPicture(const TPicture& picture, Size shown) override {
        return pictures_.At(picture, shown, scale_);
    }
    void WindowResized(int deviceWidth, int deviceHeight);
    void WindowScaleChanged(double scale, int deviceWidth, int deviceHeight);

    // Input in logical client pixels (the system's device pixels mapped
    // through Scale()), handed on to the control under the pointer, the one
    // that holds the capture or the one with the focus (TControl.h);
    // `timeMs` on the system's clock decides, with the press before, whether
    // a press is a double-click.
    void MouseDown(int x, int y, std::uint64_t timeMs);
    // The pointer while the left button is held.
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    void KeyDown(Key key, bool shift);
    void KeyUp(Key key);
    // Another window took the keyboard focus: whatever was held down, by the
    // mouse or by Space, comes up without a click.
    void FocusLost() { CancelCapture(); }
    void CancelCapture();

    // Called by controls.
    void InsertControl(TControl* control) override;
    void RemoveControl(TControl* control) override;
    void ControlHidden(TControl* control) override;
    void ControlMoved(TControl* control) override;
    void Realign() override;
    const TFont& FontForControls() const override { return Font; }

    // The system window; created hidden when the form becomes the main form.
    void CreateHandle();
    bool HandleAllocated() const { return handle_ != 0; }
    WindowHandle Handle() const { return handle_; }

    // The system the form draws with.
    SystemSeam& Seam() const;
    // The calendar time of that system, in whole seconds since 1970-01-01 UTC.
    std::int64_t CalendarSeconds() const { return Seam().CalendarSeconds(); }

protected:
    // What kind of system window the form asks for.
    WindowKind windowKind_ = WindowKind::Main;

private:
    void DestroyHandle();
    void SetSizes(int width, int height, int deviceWidth, int deviceHeight);
    void AllocateSurface();
    void PlaceAtFirstShowing(const FrameExtents& frame);
    TControl* ControlAt(int x, int y) const;
    void InvalidateMoves();
    bool CoveredAbove(std::size_t index, const Rect& deviceArea) const;
    std::vector<TControl*> TabOrderedControls() const;
    void FocusFirst();
    void FocusNext(bool backwards);

    std::string caption_;
    int left_ = 0;
    int top_ = 0;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TPosition position_ = TPosition::poDesigned;
    TPicture icon_;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    TColor color_ = colors::clBtnFace;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool shown_ = false;
    // A failure of the paint before the window first showed, for the loop's
    // repaint to report.
    std::exception_ptr paintFailure_;
    bool placed_ = false;
    WindowHandle handle_ = 0;

    std::vector<TControl*> controls_;
    std::vector<TControl*> moved_;  // controls moved since the last repaint
    DirtyAreas dirty_;
    std::vector<Rect> deviceAreas_;  // the dirty areas of a repaint, widened to device pixels
    DeviceScale scale_;
    ScaledPictures pictures_;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
    Surface surface_;

    TControl* captured_ = nullptr;  // the pressed control, until the release
    TControl* activeControl_ = nullptr;
};

// The stored properties of every form; a form class adds members and
// handlers, not properties.
inline constexpr PropertyEntry<TComponent> kFormProperties[] = {
    PublishFont<&TForm::Font, &TForm::FontChanged>(),
    Publish<&TForm::SetCaption>("Caption", ValueKind::String),
    Publish<&TForm::SetLeft>("Left", ValueKind::Coordinate),
    Publish<&TForm::SetTop>("Top", ValueKind::Coordinate),
    Publish<&TForm::SetClientWidth>("ClientWidth", ValueKind::ClientWidth),
    Publish<&TForm::SetClientHeight>("ClientHeight", ValueKind::ClientHeight),
    Publish<&TForm::SetBorderStyle>("BorderStyle", kBorderStyleNames),
    Publish<&TForm::SetPosition>("Position", kPositionNames),
    Publish<&TForm::SetColor>("Color", kColorNames),
    Publish<&TForm::SetIcon>("Icon", ValueKind::Icon),
    Publish<&TForm::SetPixelsPerInch>("PixelsPerInch", ValueKind::PixelsPerInch),
    Publish<&TForm::SetTextHeight>("TextHeight", ValueKind::TextHeight),
    Publish<&TForm::OnCreate>("OnCreate", ValueKind::Handler),
};
inline constexpr PublishedClass kFormClass{TForm::ClassName, kFormProperties};
