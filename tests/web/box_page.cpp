// The error box's test page: a click on "Fehler" raises an error from its
// handler, which the widget layer shows in its box while the clock's ticks
// go on counting in the window below it.
#include <string>

#include "ProbeForm.h"
#include "TButton.h"
#include "TLabel.h"
#include "TTimer.h"

namespace {

class TBoxForm : public TProbeForm<TBoxForm> {
public:
    static constexpr std::string_view ClassName = "TBoxForm";
    using TProbeForm::TProbeForm;

    TLabel* Ticks = nullptr;
    TButton* Fail = nullptr;
    TTimer* Clock = nullptr;

    void ClockTimer(TObject* /*Sender*/) { Ticks->SetCaption(std::to_string(++ticks_)); }
    void FailClick(TObject* /*Sender*/) { throw Exception("Absichtlicher Fehler"); }

    static constexpr auto Members() {
        return std::array{
            BindMember<&TBoxForm::Ticks>("Ticks"),
            BindMember<&TBoxForm::Fail>("Fail"),
            BindMember<&TBoxForm::Clock>("Clock"),
        };
    }
    static constexpr auto Handlers() {
        return std::array{
            BindHandler<&TBoxForm::ClockTimer>("ClockTimer"),
            BindHandler<&TBoxForm::FailClick>("FailClick"),
        };
    }

private:
    int ticks_ = 0;
};

TBoxForm* BoxForm = nullptr;

}  // namespace

int main() { return ProbeMain("kf_box_page", BoxForm); }
