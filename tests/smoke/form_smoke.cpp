// kf_form_smoke: the widget layer on the real SDL seam, with a form class of
// its own read from its own stored description: a picture and a button that
// hides and shows it, a button whose handler fails (the error box), and a
// timer that keeps changing a colour (ticks and repaints behind the box).
// Ends with 0 when its window is closed.
#include <iostream>

#include "Resources.h"
#include "System.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TTimer.h"

namespace {

class TSmokeForm : public TForm {
public:
    static constexpr std::string_view ClassName = "TSmokeForm";
    explicit TSmokeForm(TComponent* AOwner) : TForm(AOwner) {}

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

    const FormClassInfo& ClassInfo() const override;
};

constexpr MemberBinding kMembers[] = {
    BindMember<&TSmokeForm::Picture>("Picture"),
    BindMember<&TSmokeForm::Toggle>("Toggle"),
    BindMember<&TSmokeForm::Failing>("Failing"),
    BindMember<&TSmokeForm::Beat>("Beat"),
    BindMember<&TSmokeForm::Beater>("Beater"),
};
constexpr HandlerBinding kHandlers[] = {
    BindHandler<&TSmokeForm::ToggleClick>("ToggleClick"),
    BindHandler<&TSmokeForm::FailingClick>("FailingClick"),
    BindHandler<&TSmokeForm::BeaterTimer>("BeaterTimer"),
};
constexpr FormClassInfo kClassInfo{TSmokeForm::ClassName, kMembers, kHandlers};

const FormClassInfo& TSmokeForm::ClassInfo() const { return kClassInfo; }

TSmokeForm* SmokeForm = nullptr;

}  // namespace

int main() {
    try {
        const std::unique_ptr<System> system = CreateNativeSystem();
        TApplication application(*system, EmbeddedResources());
        // A start-up error is printed, not shown in the error box: no one
        // would be there to confirm it.
        Application->Initialize();
        Application->CreateForm(SmokeForm);
        Application->Run();
        return 0;
    } catch (const ENoDisplay& error) {
        std::cerr << "kf_form_smoke: " << error.what() << "\n";
        return 77;
    } catch (const std::exception& error) {
        std::cerr << "kf_form_smoke: " << error.what() << "\n";
        return 1;
    }
}
