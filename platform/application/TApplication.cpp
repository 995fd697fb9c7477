// The message loop and error reporting of the application object.
#include "TApplication.h"

#include <algorithm>
#include <cstdio>

#include "CaseMapping.h"
#include "Picture.h"
#include "TErrorBox.h"
#include "TTimer.h"

std::string ApplicationTitleFromPath(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    // A file name is bytes; the title goes to the system as UTF-8 (the
    // window's names are declared so), and then in whole characters:
    // "GRÜN" gives "Grün", whatever the program's locale.
    return LowerAllButFirst(ValidUtf8(name));
}

namespace {
// Enough for the box's window, its font and the font library's look-up.
constexpr std::size_t kErrorBoxReserve = 4 << 20;
}  // namespace

TApplication::TApplication(SystemSeam& system, const ResourceTable& resources)
    : TComponent(nullptr), system_(system), resources_(resources),
      reserve_(new (std::nothrow) char[kErrorBoxReserve]) {
    title_ = ApplicationTitleFromPath(system_.ProgramPath());
    // Checked now, decoded when a window first shows it.
    if (const auto icon = resources_.Find("MAINICON"))
        icon_ = std::make_shared<const Picture>(Picture::Format::Icon, *icon);
    BecomeRunning();
    system_.SetTimerHook([this] { return RunDueTimers(); });
}

TApplication::~TApplication() {
    system_.SetTimerHook({});
    // Owned forms go first, while their timers can still leave the queue.
    while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show();
    while (!terminated_) HandleMessage();
}

bool TApplication::HandleMessage() {
    if (quitPosted_) {
        terminated_ = true;
        return true;
    }
    SystemEvent event;
    // The system's queue is asked once per wake-up: after a wait that found
    // nothing, the due ticks and the repaint follow without asking again
    // (the next wait takes whatever came meanwhile).
    if (!queueChecked_ && system_.PollEvent(event)) {
        DispatchSystemEvent(event);
        return true;
    }
    queueChecked_ = true;
    const std::uint64_t now = system_.NowMs();
    if (TTimer* timer = timers_.Due(now)) {
        timers_.Rearm(*timer, now);
        Dispatch([timer] { timer->Tick(); });
        return true;
    }
    if (RepaintOne()) return true;
    if (system_.WaitEvent(event, timers_.NextDeadline())) {
        queueChecked_ = false;
        DispatchSystemEvent(event);
        return true;
    }
    return false;
}

TimerHookResult TApplication::RunDueTimers() {
    // Called from a modal loop of the system, where ours does not run: the
    // ticks are handled and shown as our loop would have done.
    if (quitPosted_ || terminated_) return TimerHookResult{std::nullopt, true};
    const std::uint64_t now = system_.NowMs();
    while (TTimer* timer = quitPosted_ ? nullptr : timers_.Due(now)) {
        timers_.Rearm(*timer, now);
        Dispatch([timer] { timer->Tick(); });
    }
    while (RepaintOne()) {
    }
    return TimerHookResult{timers_.NextDeadline(), quitPosted_ || terminated_};
}

bool TApplication::RepaintOne() {
    for (TForm* form : windows_) {
        if (form->Showing() && form->NeedsRepaint()) {
            Dispatch([form] { form->Repaint(); });
            return true;
        }
    }
    return false;
}

void TApplication::WindowOpened(TForm& form) {
    if (std::find(windows_.begin(), windows_.end(), &form) == windows_.end()) windows_.push_back(&form);
}

void TApplication::WindowClosed(TForm& form) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), &form), windows_.end());
}

TForm* TApplication::FormOfWindow(WindowHandle window) const {
    for (TForm* form : windows_)
        if (form->Handle() == window) return form;
    return nullptr;
}

bool TApplication::TakesInput(const TForm& form) const {
    // While a modal form is open only the topmost one takes input, as if
    // every other window of the program were disabled.
    return modalForms_.empty() || modalForms_.back() == &form;
}

void TApplication::DispatchSystemEvent(const SystemEvent& event) {
    using E = SystemEvent;
    if (event.Is<E::Quit>()) {
        // The system ends the program: no further message is handled.
        terminated_ = true;
        return;
    }
    TForm* form = FormOfWindow(event.window);
    if (!form) return;
    // The system speaks device pixels; the form hits in logical ones.
    const DeviceScale& scale = form->Scale();
    if (const auto* down = event.As<E::MouseDown>()) {
        if (down->button == 1 && TakesInput(*form))
            Dispatch([&] { form->MouseDown(scale.ToLogical(down->x), scale.ToLogical(down->y), event.timeMs); });
    } else if (const auto* move = event.As<E::MouseMove>()) {
        if (TakesInput(*form)) Dispatch([&] { form->MouseMove(scale.ToLogical(move->x), scale.ToLogical(move->y)); });
    } else if (const auto* up = event.As<E::MouseUp>()) {
        if (up->button == 1 && TakesInput(*form))
            Dispatch([&] { form->MouseUp(scale.ToLogical(up->x), scale.ToLogical(up->y)); });
    } else if (const auto* key = event.As<E::KeyDown>()) {
        if (TakesInput(*form)) Dispatch([&] { form->KeyDown(key->key, key->shift); });
    } else if (const auto* keyUp = event.As<E::KeyUp>()) {
        if (TakesInput(*form)) Dispatch([&] { form->KeyUp(keyUp->key); });
    } else if (event.Is<E::FocusLost>()) {
        // Also for a window that takes no input now: letting go never hurts.
        Dispatch([&] { form->FocusLost(); });
    } else if (event.Is<E::CloseRequest>()) {
        if (TakesInput(*form)) Dispatch([&] { form->Close(); });
    } else if (const auto* resized = event.As<E::ClientResized>()) {
        Dispatch([&] { form->WindowResized(resized->width, resized->height); });
    } else if (const auto* changed = event.As<E::ScaleChanged>()) {
        Dispatch([&] { form->WindowScaleChanged(changed->scale, changed->width, changed->height); });
    } else if (event.Is<E::Exposed>()) {
        form->InvalidateAll();
    }
}

void TApplication::RunModal(TForm& form) {
    if (mainForm_) mainForm_->CancelCapture();
    for (TForm* open : modalForms_) open->CancelCapture();
    modalForms_.push_back(&form);
    struct EndModal {
        TApplication& application;
        TForm& form;
        ~EndModal() {
            auto& stack = application.modalForms_;
            stack.erase(std::remove(stack.begin(), stack.end(), &form), stack.end());
        }
    } endModal{*this, form};
    form.Show();
    while (form.Showing() && !terminated_) HandleMessage();
}

void TApplication::ShowException(const Exception& error) {
    // The full stop is added whatever the message ends with.
    ShowErrorBox(error.Message() + ".");
}

void TApplication::ShowErrorBox(const std::string& text) {
    reserve_.reset();
    try {
        // The system's own box takes the mouse as ours does.
        if (mainForm_) mainForm_->CancelCapture();
        if (!system_.ShowSystemErrorBox(title_, text)) {
            TErrorBox box(title_, text);
            box.ShowModal();
        }
        // The window that was active before the box is active again.
        TForm* previous = modalForms_.empty() ? mainForm_ : modalForms_.back();
        if (previous && previous->HandleAllocated()) system_.ActivateWindow(previous->Handle());
    } catch (...) {
        // No window at all can be opened (no display): the report goes
        // where the player may still read it.
        std::fputs((title_ + ": " + text + "\n").c_str(), stderr);
    }
}

void TApplication::HandleException() {
    if (mainForm_) mainForm_->CancelCapture();
    try {
        throw;
    } catch (const EAbort&) {
        // Dropped without a word.
    } catch (const Exception& error) {
        ShowException(error);
    } catch (const std::bad_alloc&) {
        ShowErrorBox("Zu wenig Arbeitsspeicher.");
    } catch (const std::exception& error) {
        ShowErrorBox(std::string(error.what()) + ".");
    } catch (...) {
        ShowErrorBox("Unbekannter Fehler.");
    }
}
