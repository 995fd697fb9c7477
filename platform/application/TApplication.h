// The application object: title and icon, form creation from stored
// descriptions, the message loop with its timers, and the error box.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ComponentHost.h"
#include "DoubleClick.h"
#include "Exception.h"
#include "FormReader.h"
#include "Resources.h"
#include "System.h"
#include "TComponent.h"
#include "TForm.h"
#include "TPicture.h"
#include "TimerQueue.h"

// "C:\Spiele\ABC.DEF.EXE" and "/usr/bin/abc.def" both give "Abc": folder
// dropped, cut before the first full stop, all but the first letter lowered
// (UTF-8 in and out).
std::string ApplicationTitleFromPath(std::string_view path);

class TApplication : public TComponent, public ComponentHost {
public:
    TApplication(SystemSeam& system, const ResourceTable& resources);
    ~TApplication() override;

    void Initialize() {}
    // Allocates the form, stores it in `reference`, builds it from its
    // description, fires OnCreate; the first form becomes the main form.
    // On failure nothing survives and `reference` is null again.
    template <class FormClass> void CreateForm(FormClass*& reference);
    // Shows the main form and runs the loop until the quit request.
    void Run();
    // One step of the loop: a system event, the quit request, a timer tick
    // or a repaint; otherwise waits for the next event or timer deadline.
    // Returns false when it only waited.
    bool HandleMessage();
    // The due timers' ticks and the repaints after them, for the system to
    // call from a modal loop of its own (see SystemSeam::SetTimerHook).
    TimerHookResult RunDueTimers();
    // Posts the quit request; the loop ends when it takes it.
    void Terminate() { quitPosted_ = true; }
    bool Terminated() const { return terminated_; }

    // The error box for an error of the Exception family: the message with
    // a full stop added, the title as caption; returns once confirmed.
    void ShowException(const Exception& error);
    // Runs the loop for a modal form until it is closed or the program ends.
    void RunModal(TForm& form) override;
    // Reports the error being handled; call only inside a catch block.
    void HandleException();
    // Runs one piece of dispatched program code; errors stop there.
    template <class Action> void Dispatch(Action&& action) noexcept;

    // The player's number of pixels per inch for the layout measure (--ppi),
    // instead of the system's; for the forms created after it.
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    int PixelsPerInch() const override { return pixelsPerInch_ > 0 ? pixelsPerInch_ : system_.PixelsPerInch(); }

    const std::string& Title() const override { return title_; }
    const TPicture& Icon() const { return icon_; }
    const Image* TaskbarIcon() const override { return icon_ ? &icon_->Pixels() : nullptr; }
    TForm* MainForm() const override { return mainForm_; }
    SystemSeam& Seam() const override { return system_; }
    const ResourceTable& Resources() const { return resources_; }
    TimerQueue& Timers() override { return timers_; }
    DoubleClickTracker& DoubleClicks() override { return doubleClicks_; }

    // Forms with a system window, as the events name them.
    void WindowOpened(TForm& form) override;
    void WindowClosed(TForm& form) override;
    TForm* FormOfWindow(WindowHandle window) const;
    // Closing the main form ends the program.
    void MainFormClosed() override { Terminate(); }

private:
    void DispatchSystemEvent(const SystemEvent& event);
    bool TakesInput(const TForm& form) const;
    bool RepaintOne();
    void ShowErrorBox(const std::string& text);

    SystemSeam& system_;
    const ResourceTable& resources_;
    std::string title_;
    TPicture icon_;
    TForm* mainForm_ = nullptr;
    TimerQueue timers_;
    DoubleClickTracker doubleClicks_;
    std::vector<TForm*> windows_;
    std::vector<TForm*> modalForms_;  // the open modal forms, the topmost last
    int pixelsPerInch_ = 0;  // 0: the system's
    bool queueChecked_ = false;
    bool quitPosted_ = false;
    bool terminated_ = false;
    // Address space held back for the first error box, which an error from
    // running out of memory would otherwise leave none for. Never touched,
    // so it costs no memory, only room.
    std::unique_ptr<char[]> reserve_;
};

// `Application`: the one application object, as the program's code names it.
// Not a second record beside the components' running host but a view of it:
// the host is always the application object (the one ComponentHost there is).
class RunningApplication {
public:
    operator TApplication*() const { return static_cast<TApplication*>(ComponentHost::Running()); }
    TApplication* operator->() const { return *this; }
};
inline constexpr RunningApplication Application{};

template <class Action> void TApplication::Dispatch(Action&& action) noexcept {
    try {
        action();
    } catch (...) {
        HandleException();
    }
}

template <class FormClass> void TApplication::CreateForm(FormClass*& reference) {
    // The reference is valid before construction begins, so code that runs
    // while the form is built can already reach it.
    void* memory = ::operator new(sizeof(FormClass));
    reference = static_cast<FormClass*>(memory);
    FormClass* form = nullptr;
    try {
        form = ::new (memory) FormClass(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    try {
        ReadFormDescription(*form, resources_);
    } catch (...) {
        reference = nullptr;
        delete form;
        throw;
    }
    if (form->OnCreate) Dispatch([form] { form->OnCreate(form); });
    if (!mainForm_) {
        try {
            form->CreateHandle();
        } catch (...) {
            // No system window (out of memory, say): the form goes, and with
            // it the memory an error box may now need.
            reference = nullptr;
            delete form;
            throw;
        }
        mainForm_ = form;
    }
}
