// kf_timer_box: the program's timers under the system's own modal loops. Its
// window takes another colour at every tick of a 100 ms timer; its button's
// click fails, so that the error box opens, and the colours must go on
// changing while the box is open and while the window is dragged by its
// title bar. A second button opens the widget layer's own box instead, a
// modal window of the seam's. Ends with 0 when its window is closed.
#include <cstdint>

#include "ProbeForm.h"
#include "TButton.h"
#include "TErrorBox.h"
#include "TTimer.h"

namespace {

// Six colours that no frame, box or text of the system uses.
constexpr TColor kColours[] = {0x00C000, 0xC00000, 0x0000C0, 0xC0C000, 0xC000C0, 0x00C0C0};

class TTimerBoxForm : public TProbeForm<TTimerBoxForm> {
public:
    static constexpr std::string_view ClassName = "TTimerBoxForm";
    using TProbeForm::TProbeForm;

    TButton* Fail = nullptr;
    TButton* Own = nullptr;
    TTimer* Tick = nullptr;

    void FailClick(TObject* /*Sender*/) { throw Exception("Absichtlich"); }
    void OwnClick(TObject* /*Sender*/) {
        TErrorBox box("Eigenes", "Ein Kasten der Anwendung.");
        box.ShowModal();
    }
    void TickTimer(TObject* /*Sender*/) { SetColor(kColours[++ticks_ % std::size(kColours)]); }

    static constexpr auto Members() {
        return std::array{
            BindMember<&TTimerBoxForm::Fail>("Fail"),
            BindMember<&TTimerBoxForm::Own>("Own"),
            BindMember<&TTimerBoxForm::Tick>("Tick"),
        };
    }
    static constexpr auto Handlers() {
        return std::array{
            BindHandler<&TTimerBoxForm::FailClick>("FailClick"),
            BindHandler<&TTimerBoxForm::OwnClick>("OwnClick"),
            BindHandler<&TTimerBoxForm::TickTimer>("TickTimer"),
        };
    }

private:
    std::uint64_t ticks_ = 0;
};

TTimerBoxForm* TimerBoxForm = nullptr;

}  // namespace

// Built as the program's own WinMain, over the same Win32 entry as the game.
int ProgramWinMain(void* /*hInstance*/, void* /*hPrevInstance*/, char* /*lpCmdLine*/, int /*nCmdShow*/) {
    return RunProbe(TimerBoxForm);
}
