// The error box's test page: a click on "Fehler" raises an error from its
// handler, which the widget layer shows in its box while the clock's ticks
// go on counting in the window below it.
#include <string>

#include "Exception.h"
#include "Resources.h"
#include "System.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TLabel.h"
#include "TTimer.h"

namespace {

class TBoxForm : public TForm {
public:
    static constexpr std::string_view ClassName = "TBoxForm";
    explicit TBoxForm(TComponent* AOwner) : TForm(AOwner) {}

    TLabel* Ticks = nullptr;
    TButton* Fail = nullptr;
    TTimer* Clock = nullptr;

    void ClockTimer(TObject* /*Sender*/) { Ticks->SetCaption(std::to_string(++ticks_)); }
    void FailClick(TObject* /*Sender*/) { throw Exception("Absichtlicher Fehler"); }

    const FormClassInfo& ClassInfo() const override;

private:
    int ticks_ = 0;
};

constexpr MemberBinding kMembers[] = {
    BindMember<&TBoxForm::Ticks>("Ticks"),
    BindMember<&TBoxForm::Fail>("Fail"),
    BindMember<&TBoxForm::Clock>("Clock"),
};
constexpr HandlerBinding kHandlers[] = {
    BindHandler<&TBoxForm::ClockTimer>("ClockTimer"),
    BindHandler<&TBoxForm::FailClick>("FailClick"),
};
constexpr FormClassInfo kClassInfo{TBoxForm::ClassName, kMembers, kHandlers};

const FormClassInfo& TBoxForm::ClassInfo() const { return kClassInfo; }

TBoxForm* BoxForm = nullptr;

}  // namespace

int main() {
    const std::unique_ptr<System> system = CreateNativeSystem();
    TApplication application(*system, EmbeddedResources());
    try {
        Application->Initialize();
        Application->CreateForm(BoxForm);
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    }
    return 0;
}
