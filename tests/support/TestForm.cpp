// The test form's description, pictures and binding tables.
#include "TestForm.h"

#include <stdexcept>

#include "TApplication.h"

namespace {
// Each name repeats an object name in TestFormDescription below. A component that is renamed or
// added has to change in both places, and in the form's member of the same type.
constexpr MemberBinding kMembers[] = {
    BindMember<&TTestForm::Back>("Back"),     BindMember<&TTestForm::Caption1>("Caption1"),
    BindMember<&TTestForm::Lower>("Lower"),   BindMember<&TTestForm::Plain>("Plain"),
    BindMember<&TTestForm::Upper>("Upper"),   BindMember<&TTestForm::OK>("OK"),
    BindMember<&TTestForm::Cancel>("Cancel"), BindMember<&TTestForm::Tick>("Tick"),
};
// These are the names the description uses after OnClick, OnDblClick, OnTimer and OnCreate. Plain
// has no handler there, so none is listed for it.
constexpr HandlerBinding kHandlers[] = {
    BindHandler<&TTestForm::LowerClick>("LowerClick"),       BindHandler<&TTestForm::UpperClick>("UpperClick"),
    BindHandler<&TTestForm::UpperDblClick>("UpperDblClick"), BindHandler<&TTestForm::OkClick>("OkClick"),
    BindHandler<&TTestForm::CancelClick>("CancelClick"),     BindHandler<&TTestForm::TickTimer>("TickTimer"),
    BindHandler<&TTestForm::FormCreate>("FormCreate"),
};
constexpr FormClassInfo kInfo{TTestForm::ClassName, kMembers, kHandlers};
}  // namespace

const FormClassInfo& TTestForm::ClassInfo() const { return kInfo; }

void TTestForm::TickTimer(TObject*) {
    // The time is noted before the hook runs, so a tick is on record even when onTick throws or
    // closes the form. It is the seam's clock, which is virtual time in these tests.
    tickTimes.push_back(Application->Seam().NowMs());
    if (onTick) onTick();
}

// Tests rely on these numbers. Lower covers 20 to 49 on both axes and Upper 40 to 69, so they
// overlap from 40 to 49; Plain, 25 to 34, lies wholly inside Lower, and a click at (22, 22) meets
// Lower but misses Plain. Cancel comes before OK in tab order though it is stored after it. Tick
// starts disabled, so a test that wants ticks must enable it.
std::string TestFormDescription() {
    return R"(object TestForm: TTestForm
  Caption = 'Probe'
  ClientWidth = 200
  ClientHeight = 100
  Color = clGreen
  Position = poScreenCenter
  Font.Name = 'Comic Sans MS'
  Font.Height = -11
  PixelsPerInch = 96
  TextHeight = 15
  OnCreate = FormCreate
  object Back: TImage
    Left = 0
    Top = 0
    Width = 100
    Height = 50
    Picture = resource 'back.bmp'
    Stretch = True
  end
  object Caption1: TLabel
    Left = 0
    Top = 60
    Width = 60
    Height = 20
    Caption = 'Hallo'
    Font.Name = 'Comic Sans MS'
    Font.Height = -11
    Font.Color = clBlack
  end
  object Lower: TImage
    Left = 20
    Top = 20
    Width = 30
    Height = 30
    Picture = resource 'lower.bmp'
    OnClick = LowerClick
  end
  object Plain: TImage
    Left = 25
    Top = 25
    Width = 10
    Height = 10
    Picture = resource 'plain.bmp'
  end
  object Upper: TImage
    Left = 40
    Top = 40
    Width = 30
    Height = 30
    Picture = resource 'upper.bmp'
    OnClick = UpperClick
    OnDblClick = UpperDblClick
  end
  object OK: TButton
    Left = 120
    Top = 10
    Width = 60
    Height = 30
    Caption = 'OK'
    TabOrder = 1
    OnClick = OkClick
  end
  object Cancel: TButton
    Left = 120
    Top = 50
    Width = 60
    Height = 30
    Caption = 'Nein'
    TabOrder = 0
    OnClick = CancelClick
  end
  object Tick: TTimer
    Enabled = False
    Interval = 100
    OnTimer = TickTimer
  end
end
)";
}

TestResources MakeTestResources(const std::string& description) {
    TestResources resources;
    // The description is filed under the form's class name in capitals; the pictures go by the
    // names the description refers to.
    resources.AddText("TTESTFORM", description);
    // Back: left half red, right half blue, 4 x 2, stretched to 100 x 50.
    resources.Add("back.bmp", MakeBitmap24(4, 2, {kBackRed, kBackRed, kBackBlue, kBackBlue,
                                                  kBackRed, kBackRed, kBackBlue, kBackBlue}));
    // This picture and the two after it are exactly as large as their components, 30 x 30 or 10 x
    // 10, so only Back needs stretching.
    resources.Add("lower.bmp", MakeSolidBitmap(30, 30, kLowerColour));
    resources.Add("plain.bmp", MakeSolidBitmap(10, 10, kPlainColour));
    resources.Add("upper.bmp", MakeSolidBitmap(30, 30, kUpperColour));
    return resources;
}

// Changes the first match only: replacing "Left = 0" moves Back, not Caption1, which comes later.
// To reach a later object, `from` must include text that is unique to it.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    // A pattern that no longer matches stops the test here; otherwise it would go on with an
    // unchanged form and might pass for the wrong reason.
    if (at == std::string::npos) throw std::logic_error("test description has no '" + std::string(from) + "'");
    return text.replace(at, from.size(), to);
}
