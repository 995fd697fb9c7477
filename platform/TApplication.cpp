// The message loop and error reporting of the application object.
#include "TApplication.h"

#include <cctype>

#include "IcoDecoder.h"
#include "TTimer.h"

// Runs the program's single message loop and shows errors in a box. Run shows the main form and
// calls HandleMessage until terminated_ is set; each call does at most one piece of work, taken
// from system events, due timers or a pending repaint, in that order. Input goes on to the main
// form through DispatchSystemEvent. The global pointer is set by the constructor and cleared by
// the destructor.
TApplication* Application = nullptr;

// Cuts at the first dot, not the last, and leaves the first character as it is:
// "/opt/MYGAME.V2.EXE" becomes "Mygame".
std::string ApplicationTitleFromPath(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

TApplication::TApplication(System& system, const ResourceTable& resources)
    : TComponent(nullptr), system_(system), resources_(resources) {
    title_ = ApplicationTitleFromPath(system_.ProgramPath());
    // Without this resource icon_ stays unset. Decoding comes before Application is assigned, so
    // an exception here leaves the global pointer untouched.
    if (const auto icon = resources_.Find("MAINICON")) icon_ = std::make_shared<const Image>(DecodeIco(*icon));
    Application = this;
}

// Each delete must also take the component out of the list, or the loop would meet the same
// pointer again.
TApplication::~TApplication() {
    // Owned forms go first, while their timers can still leave the queue.
    while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
    if (Application == this) Application = nullptr;
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show();
    while (!terminated_) HandleMessage();
}

// Returns false only when the wait reached the next timer deadline without an event; the following
// call then finds that timer due.
bool TApplication::HandleMessage() {
    if (quitPosted_) {
        terminated_ = true;
        return true;
    }
    SystemEvent event;
    // The deadline is the present moment, so this fetches a waiting event without sleeping.
    if (system_.EventPending() && system_.WaitEvent(event, system_.NowMs())) {
        DispatchSystemEvent(event);
        return true;
    }
    const std::uint64_t now = system_.NowMs();
    if (TTimer* timer = timers_.Due(now)) {
        // Rearmed before the tick, so the timer is not touched again after its handler has run.
        timers_.Rearm(*timer, now);
        Dispatch([timer] { timer->Tick(); });
        return true;
    }
    // Painting comes last, so several changes made by queued events end up in one repaint.
    if (mainForm_ && mainForm_->Showing() && mainForm_->NeedsRepaint()) {
        Dispatch([this] { mainForm_->Repaint(); });
        return true;
    }
    if (system_.WaitEvent(event, timers_.NextDeadline())) {
        DispatchSystemEvent(event);
        return true;
    }
    return false;
}

void TApplication::DispatchSystemEvent(const SystemEvent& event) {
    using Kind = SystemEvent::Kind;
    if (event.kind == Kind::Quit) {
        // The system ends the program: no further message is handled.
        terminated_ = true;
        return;
    }
    TForm* form = mainForm_;
    if (!form) return;
    switch (event.kind) {
        case Kind::MouseDown:
            if (event.button == 1) Dispatch([&] { form->MouseDown(event.x, event.y, event.doubleClick); });
            break;
        case Kind::MouseUp:
            if (event.button == 1) Dispatch([&] { form->MouseUp(event.x, event.y); });
            break;
        case Kind::KeyDown:
            Dispatch([&] { form->KeyDown(event.key, event.shift); });
            break;
        case Kind::KeyUp:
            Dispatch([&] { form->KeyUp(event.key); });
            break;
        case Kind::CloseRequest:
            Dispatch([&] { form->Close(); });
            break;
        case Kind::ClientResized:
            Dispatch([&] { form->SetClientSize(event.width, event.height); });
            break;
        case Kind::Exposed:
            // Only marks the area; HandleMessage repaints once no event or timer is ahead of it.
            form->InvalidateAll();
            break;
        case Kind::Quit:
            break;
    }
}

void TApplication::ShowException(const Exception& error) {
    // The full stop is added whatever the message ends with.
    system_.ShowErrorBox(title_, error.Message() + ".");
}

// Call this only while an exception is being handled: the bare throw raises it again to sort it by
// type, and without one the program would terminate.
void TApplication::HandleException() {
    // Mouse capture is dropped before a box opens, since a button release during the box never
    // reaches the form.
    if (mainForm_) mainForm_->CancelCapture();
    try {
        throw;
    } catch (const EAbort&) {
        // Dropped without a word.
    } catch (const Exception& error) {
        ShowException(error);
    } catch (const std::exception& error) {
        system_.ShowErrorBox(title_, std::string(error.what()) + ".");
    } catch (...) {
        system_.ShowErrorBox(title_, "Unbekannter Fehler.");
    }
}
