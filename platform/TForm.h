// A top-level window: its own settings, the controls it shows in creation
// order, the repaint bookkeeping, and the mouse and keyboard rules that route
// input to its controls. Derived form classes add members and handlers and
// declare them in ClassInfo() for the description reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FormClass.h"
#include "Geometry.h"
#include "Graphics.h"
#include "Surface.h"
#include "System.h"
#include "TComponent.h"

class TButton;
class TControl;
class TApplication;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter
};

class TForm : public TComponent {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    static constexpr std::string_view ClassName = "TForm";
    // The members and handlers the description may bind; none for a plain form.
    virtual const FormClassInfo& ClassInfo() const;

    // Settings as stored.
    std::string Caption;
    int Left = 0;
    int Top = 0;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    TPosition Position = TPosition::poDesigned;
    TFont Font;
    TPicture Icon;
    int PixelsPerInch = 96;
    int TextHeight = 13;
    TNotifyEvent OnCreate;

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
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
    TButton* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TButton* control);

    // Repaint bookkeeping: areas to redraw at the next repaint.
    void InvalidateRect(const Rect& area);
    void InvalidateAll() { InvalidateRect(ClientRect()); }
    bool NeedsRepaint() const { return !dirty_.empty() || !moved_.empty(); }
    // Draws the marked areas into the surface and hands them to the system.
    void Repaint();
    const Surface& Canvas() const { return surface_; }

    // Input from the system, in client pixels; `timeMs` on the system's
    // clock decides, with the press before, whether a press is a double-click.
    void MouseDown(int x, int y, std::uint64_t timeMs);
    void MouseUp(int x, int y);
    void KeyDown(Key key, bool shift);
    void KeyUp(Key key);
    void CancelCapture();

    // Called by controls.
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void ControlHidden(TControl* control);
    void ControlMoved(TControl* control);
    void Realign();

    // The system window; created hidden when the form becomes the main form.
    void CreateHandle();
    bool HandleAllocated() const { return handle_ != 0; }
    WindowHandle Handle() const { return handle_; }

    // The system the form draws with.
    System& Sys() const;

protected:
    // What kind of system window the form asks for.
    WindowKind windowKind_ = WindowKind::Main;

private:
    void DestroyHandle();
    void PlaceAtFirstShowing(const FrameExtents& frame);
    TControl* ControlAt(int x, int y) const;
    void InvalidateMoves();
    bool CoveredAbove(std::size_t index, const Rect& area) const;
    std::vector<TButton*> TabOrderedButtons() const;
    void FocusFirst();
    void FocusNext(bool backwards);
    void PressCancelButton();

    TColor color_ = colors::clBtnFace;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool shown_ = false;
    bool placed_ = false;
    WindowHandle handle_ = 0;

    std::vector<TControl*> controls_;
    std::vector<TControl*> moved_;  // controls moved since the last repaint
    std::vector<Rect> dirty_;
    Surface surface_;

    TControl* captured_ = nullptr;
    bool capturedByDoubleClick_ = false;
    TButton* activeControl_ = nullptr;
    bool spaceHeld_ = false;
};
