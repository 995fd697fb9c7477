// Watches a headless system for error boxes: records each one's caption and
// text as it is shown and, unless told not to, confirms it at once with
// Enter, as a player who reads it and presses OK would.
#pragma once

#include <string>
#include <vector>

#include "HeadlessSeam.h"
#include "TApplication.h"
#include "TErrorBox.h"

struct ErrorBoxRecord {
    std::string caption;
    std::string text;
    WindowHandle window = 0;
};

class ErrorBoxWatch {
public:
    explicit ErrorBoxWatch(HeadlessSeam& system, bool confirmAtOnce = true)
        : system_(system), confirmAtOnce_(confirmAtOnce) {
        system_.onReveal = [this](WindowHandle window) { Revealed(window); };
    }
    ErrorBoxWatch(const ErrorBoxWatch&) = delete;
    ErrorBoxWatch& operator=(const ErrorBoxWatch&) = delete;
    ~ErrorBoxWatch() { system_.onReveal = nullptr; }

    void SetConfirmAtOnce(bool value) { confirmAtOnce_ = value; }
    std::vector<ErrorBoxRecord> shown;

    // The box that is open now, if any.
    static TErrorBox* Open(WindowHandle window) {
        return Application ? dynamic_cast<TErrorBox*>(Application->FormOfWindow(window)) : nullptr;
    }

private:
    void Revealed(WindowHandle window) {
        TErrorBox* box = Open(window);
        if (!box) return;
        shown.push_back({box->Caption(), box->Text(), window});
        if (confirmAtOnce_) system_.KeystrokeFirst(Key::Enter);
    }

    HeadlessSeam& system_;
    bool confirmAtOnce_;
};
