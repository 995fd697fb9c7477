// What the components ask of the program that runs them: the system in use,
// the running timers, the double-click rule's memory, and the application's
// side of a form's window. The application object is the one host; the
// components reach it through here and never name it.
#pragma once

#include <string>

#include "Exception.h"
#include "System.h"

class DoubleClickTracker;
class TForm;
class TimerQueue;

class ComponentHost {
public:
    ComponentHost(const ComponentHost&) = delete;
    ComponentHost& operator=(const ComponentHost&) = delete;

    // The host of the running program; null while there is none.
    static ComponentHost* Running() { return running_; }
    // The same, for code that cannot go on without one.
    static ComponentHost& Required() {
        if (!running_) throw Exception("Kein Anwendungsobjekt vorhanden");
        return *running_;
    }

    virtual SystemSeam& Seam() const = 0;
    // The logical pixels per inch the layout measure works with: the
    // system's 96, or the number the player asked for.
    virtual int PixelsPerInch() const { return Seam().PixelsPerInch(); }
    virtual TimerQueue& Timers() = 0;
    virtual DoubleClickTracker& DoubleClicks() = 0;

    // Names the taskbar entry of every window.
    virtual const std::string& Title() const = 0;
    // The taskbar entry's picture; null when there is none.
    virtual const Image* TaskbarIcon() const = 0;
    // The form whose window the program's other windows belong to.
    virtual TForm* MainForm() const = 0;
    // Forms with a system window, as the system's events name them.
    virtual void WindowOpened(TForm& form) = 0;
    virtual void WindowClosed(TForm& form) = 0;
    // Runs the loop for a modal form until it is closed or the program ends.
    virtual void RunModal(TForm& form) = 0;
    // The main-form hook: the main form was closed, so the program is to end.
    virtual void MainFormClosed() = 0;

protected:
    ComponentHost() = default;
    ~ComponentHost() {
        if (running_ == this) running_ = nullptr;
    }
    void BecomeRunning() { running_ = this; }

private:
    static inline ComponentHost* running_ = nullptr;
};
