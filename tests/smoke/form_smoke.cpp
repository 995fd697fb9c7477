// kf_form_smoke: the widget layer on the real SDL seam, with a form class of
// its own read from its own stored description: a picture and a button that
// hides and shows it, a button whose handler fails (the error box), and a
// timer that keeps changing a colour (ticks and repaints behind the box).
// Ends with 0 when its window is closed.
#include "ProbeForm.h"
#include "TButton.h"
#include "TImage.h"
#include "TLabel.h"
#include "TTimer.h"

namespace {

class TSmokeForm : public TProbeForm<TSmokeForm> {
public:
    static constexpr std::string_view ClassName = "TSmokeForm";
    using TProbeForm::TProbeForm;

    TImage* Picture = nullptr;
    TButton* Toggle = nullptr;
    TButton* Failing = nullptr;
    TLabel* Beat = nullptr;
    TTimer* Beater = nullptr;

    void ToggleClick(TObject* /*Sender*/) { Picture->SetVisible(!Picture->Visible()); }
    void FailingClick(TObject* /*Sender*/) { throw Exception("Probefehler"); }
    void BeaterTimer(TObject* /*Sender*/) {
        Beat->SetColor(Beat->Color() == colors::clYellow ? colors::clRed : colors::clYellow);
    }

    static constexpr auto Members() {
        return std::array{
            BindMember<&TSmokeForm::Picture>("Picture"),
            BindMember<&TSmokeForm::Toggle>("Toggle"),
            BindMember<&TSmokeForm::Failing>("Failing"),
            BindMember<&TSmokeForm::Beat>("Beat"),
            BindMember<&TSmokeForm::Beater>("Beater"),
        };
    }
    static constexpr auto Handlers() {
        return std::array{
            BindHandler<&TSmokeForm::ToggleClick>("ToggleClick"),
            BindHandler<&TSmokeForm::FailingClick>("FailingClick"),
            BindHandler<&TSmokeForm::BeaterTimer>("BeaterTimer"),
        };
    }
};

TSmokeForm* SmokeForm = nullptr;

}  // namespace

int main() { return ProbeMain("kf_form_smoke", SmokeForm); }
