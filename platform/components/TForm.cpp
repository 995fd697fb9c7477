// The form's window life: its settings, its system window and client size,
// its showing and closing, and the list of its controls.
#include "TForm.h"

#include <algorithm>

#include "ComponentHost.h"
#include "TControl.h"

namespace {
const FormClassInfo kPlainFormInfo{TForm::ClassName, {}, {}};
}  // namespace

TForm::TForm(TComponent* AOwner) : TComponent(AOwner) {
    deviceAreas_.reserve(DirtyAreas::kMostAreas);
    controls_.reserve(64);
    moved_.reserve(64);
}

TForm::~TForm() {
    // Controls are destroyed by TComponent after this body; they must not
    // call back into a half-destroyed form.
    const std::vector<TControl*> controls = std::move(controls_);
    controls_.clear();
    for (TControl* control : controls) control->SetParent(nullptr);
    DestroyHandle();
}

const FormClassInfo& TForm::ClassInfo() const { return kPlainFormInfo; }

SystemSeam& TForm::Seam() const { return ComponentHost::Required().Seam(); }

// The window takes these when it is created: a later change is only stored.
void TForm::SetCaption(std::string value) {
    if (value == caption_) return;
    caption_ = std::move(value);
}

void TForm::SetLeft(int value) { left_ = value; }
void TForm::SetTop(int value) { top_ = value; }
void TForm::SetBorderStyle(TFormBorderStyle value) { borderStyle_ = value; }
void TForm::SetPosition(TPosition value) { position_ = value; }

void TForm::SetIcon(TPicture value) {
    if (value == icon_) return;
    icon_ = std::move(value);
}

void TForm::SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
void TForm::SetTextHeight(int value) { textHeight_ = value; }
void TForm::FontChanged() { Font.Changed(); }

void TForm::SetColor(TColor value) {
    if (value == color_) return;
    color_ = value;
    InvalidateAll();
}

void TForm::SetClientSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    SetSizes(width, height, scale_.Length(width), scale_.Length(height));
}

void TForm::WindowResized(int deviceWidth, int deviceHeight) {
    deviceWidth = std::max(deviceWidth, 0);
    deviceHeight = std::max(deviceHeight, 0);
    // The logical client covers every device pixel, the last one perhaps in part.
    SetSizes(scale_.LogicalLength(deviceWidth), scale_.LogicalLength(deviceHeight), deviceWidth, deviceHeight);
}

void TForm::WindowScaleChanged(double scale, int deviceWidth, int deviceHeight) {
    const DeviceScale changed(scale);
    if (changed != scale_) {
        scale_ = changed;
        pictures_.Clear();
        // Lent pixels are void after a change of scale, whatever the size:
        // the sizes below count as changed.
        deviceWidth_ = -1;
    }
    WindowResized(deviceWidth, deviceHeight);
}

void TForm::SetSizes(int width, int height, int deviceWidth, int deviceHeight) {
    if (width == clientWidth_ && height == clientHeight_ && deviceWidth == deviceWidth_ &&
        deviceHeight == deviceHeight_)
        return;
    clientWidth_ = width;
    clientHeight_ = height;
    deviceWidth_ = deviceWidth;
    deviceHeight_ = deviceHeight;
    if (handle_) AllocateSurface();
    Realign();
    InvalidateAll();
}

void TForm::AllocateSurface() {
    // Painting straight into the window's pixels saves a copy of every
    // repaint and a window's worth of memory, where the system allows it.
    if (!ComponentHost::Required().Seam().LendWindowPixels(handle_, surface_, deviceWidth_, deviceHeight_))
        surface_.Resize(deviceWidth_, deviceHeight_);
}

void TForm::CreateHandle() {
    if (handle_) return;
    ComponentHost& host = ComponentHost::Required();
    WindowSettings settings;
    settings.kind = windowKind_;
    settings.caption = caption_;
    settings.applicationTitle = host.Title();
    settings.clientWidth = clientWidth_;
    settings.clientHeight = clientHeight_;
    settings.icon = icon_ ? &icon_->Pixels() : nullptr;
    if (windowKind_ == WindowKind::ModalDialog && host.MainForm()) settings.owner = host.MainForm()->Handle();
    // A box shown before the main window carries the taskbar entry, and
    // with it the program's icon.
    if (windowKind_ == WindowKind::ModalDialog && !settings.owner && !settings.icon)
        settings.icon = host.TaskbarIcon();
    handle_ = host.Seam().OpenWindow(settings);
    // The window keeps an icon of its own, made from these pixels.
    if (icon_) icon_->ReleasePixels();
    host.WindowOpened(*this);
    scale_ = DeviceScale(host.Seam().WindowScale(handle_));
    pictures_.Clear();
    deviceWidth_ = scale_.Length(clientWidth_);
    deviceHeight_ = scale_.Length(clientHeight_);
    AllocateSurface();
    Realign();
}

void TForm::DestroyHandle() {
    if (!handle_) return;
    const WindowHandle handle = handle_;
    handle_ = 0;
    shown_ = false;
    // Lent pixels go with the window.
    if (surface_.Borrowed()) surface_.Resize(0, 0);
    ComponentHost* host = ComponentHost::Running();
    if (!host) return;
    host->WindowClosed(*this);
    host->Seam().DisposeWindow(handle);
}

void TForm::Show() {
    CreateHandle();
    if (shown_) return;
    if (!activeControl_) FocusFirst();
    // The whole picture is painted and handed over before the window shows,
    // so that a system can show it with the window's first frame. A control
    // that fails to paint is reported by the loop's next repaint, as every
    // failure to paint is.
    InvalidateAll();
    try {
        Repaint();
    } catch (...) {
        paintFailure_ = std::current_exception();
    }
    const FrameExtents frame = Seam().RevealWindow(handle_);
    if (!placed_) PlaceAtFirstShowing(frame);
    shown_ = true;
}

void TForm::PlaceAtFirstShowing(const FrameExtents& frame) {
    placed_ = true;
    SystemSeam& system = Seam();
    // The screen, the frame and the window's place are the system's device pixels.
    const int outerWidth = deviceWidth_ + frame.left + frame.right;
    const int outerHeight = deviceHeight_ + frame.top + frame.bottom;
    const Size screen = system.ScreenSize();
    if (position_ == TPosition::poScreenCenter) {
        // Centred by the outer size on the whole screen; each division drops
        // its remainder and a window larger than the screen goes to 0.
        left_ = std::max((screen.width - outerWidth) / 2, 0);
        top_ = std::max((screen.height - outerHeight) / 2, 0);
        system.PlaceWindow(handle_, left_, top_);
    } else if (position_ == TPosition::poMainFormCenter) {
        // Over the middle of the main window, wherever the player moved it,
        // but never off the screen.
        ComponentHost* host = ComponentHost::Running();
        TForm* main = host ? host->MainForm() : nullptr;
        const Rect over = main && main->handle_ ? system.WindowBounds(main->handle_)
                                                : Rect{0, 0, screen.width, screen.height};
        left_ = std::clamp(over.left + (over.Width() - outerWidth) / 2, 0, std::max(screen.width - outerWidth, 0));
        top_ = std::clamp(over.top + (over.Height() - outerHeight) / 2, 0, std::max(screen.height - outerHeight, 0));
        system.PlaceWindow(handle_, left_, top_);
    }
}

void TForm::ShowModal() { ComponentHost::Required().RunModal(*this); }

void TForm::Close() {
    // No close query and no close handler are assigned: the answer is yes,
    // and for the main form the default action is to end the program.
    if (ComponentHost* host = ComponentHost::Running(); host && host->MainForm() == this) {
        host->MainFormClosed();
        return;
    }
    CancelCapture();
    shown_ = false;
}

void TForm::InsertControl(TControl* control) { controls_.push_back(control); }

void TForm::RemoveControl(TControl* control) {
    if (control->MovePending()) {
        InvalidateRect(control->PaintedBounds());
        control->MoveRepainted();
    }
    moved_.erase(std::remove(moved_.begin(), moved_.end(), control), moved_.end());
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    if (captured_ == control) captured_ = nullptr;
    if (activeControl_ == control) activeControl_ = nullptr;
}

void TForm::ControlHidden(TControl* control) {
    if (activeControl_ == control) SetActiveControl(nullptr);
    control->CancelMode();
}

void TForm::ControlMoved(TControl* control) { moved_.push_back(control); }

void TForm::Realign() {
    for (TControl* control : controls_)
        if (control->Align() == TAlign::alClient) control->SetBounds(0, 0, clientWidth_, clientHeight_);
}
