// The main window class: its binding tables and the two handlers of the
// window's life, creation and the close timer.
#include "TForm1.h"

#include "GameState.h"

// Pairs names with the form's component pointers and handlers in constant tables, which ClassInfo
// hands out as one record. Form1 is the shared pointer to the window: the close timer acts through
// it and the destructor clears it. The farewell starts in EndeClick, which switches Timer1 on, and
// ends in Timer1Timer. Trophy serves KerzeClick by turning a hit number into an image.
TForm1* Form1 = nullptr;

namespace {
// The compiler checks the member pointer but not the text beside it, so renaming a field leaves
// its string as it was.
constexpr MemberBinding kMembers[] = {
    BindMember<&TForm1::Zufall>("Zufall"),     BindMember<&TForm1::Hintergr>("Hintergr"),
    BindMember<&TForm1::Kerze>("Kerze"),       BindMember<&TForm1::Startbild>("Startbild"),
    BindMember<&TForm1::Start>("Start"),       BindMember<&TForm1::Ende>("Ende"),
    BindMember<&TForm1::Nochmal>("Nochmal"),   BindMember<&TForm1::Counter>("Counter"),
    BindMember<&TForm1::Kerzea>("Kerzea"),     BindMember<&TForm1::Kerzeb>("Kerzeb"),
    BindMember<&TForm1::Licht1>("Licht1"),     BindMember<&TForm1::Ablauf>("Ablauf"),
    BindMember<&TForm1::Label1>("Label1"),     BindMember<&TForm1::Image1>("Image1"),
    BindMember<&TForm1::Image2>("Image2"),     BindMember<&TForm1::Image3>("Image3"),
    BindMember<&TForm1::Image4>("Image4"),     BindMember<&TForm1::Image5>("Image5"),
    BindMember<&TForm1::Image6>("Image6"),     BindMember<&TForm1::Image7>("Image7"),
    BindMember<&TForm1::Image8>("Image8"),     BindMember<&TForm1::Image9>("Image9"),
    BindMember<&TForm1::Image10>("Image10"),   BindMember<&TForm1::Image11>("Image11"),
    BindMember<&TForm1::Image12>("Image12"),   BindMember<&TForm1::Image13>("Image13"),
    BindMember<&TForm1::Image14>("Image14"),   BindMember<&TForm1::Image15>("Image15"),
    BindMember<&TForm1::Image16>("Image16"),   BindMember<&TForm1::Image17>("Image17"),
    BindMember<&TForm1::Image18>("Image18"),   BindMember<&TForm1::Label2>("Label2"),
    BindMember<&TForm1::Timer1>("Timer1"),
};

// StartClick, AblaufTimer, NochmalClick and EndeClick are defined in RoundFlow.cpp, KerzeClick in
// Catching.cpp.
constexpr HandlerBinding kHandlers[] = {
    BindHandler<&TForm1::ZufallTimer>("ZufallTimer"),   BindHandler<&TForm1::StartClick>("StartClick"),
    BindHandler<&TForm1::AblaufTimer>("AblaufTimer"),   BindHandler<&TForm1::EndeClick>("EndeClick"),
    BindHandler<&TForm1::NochmalClick>("NochmalClick"), BindHandler<&TForm1::KerzeClick>("KerzeClick"),
    BindHandler<&TForm1::FormCreate>("FormCreate"),     BindHandler<&TForm1::Timer1Timer>("Timer1Timer"),
};

// Static storage keeps the reference returned by ClassInfo valid after the call.
constexpr FormClassInfo kClassInfo{TForm1::ClassName, kMembers, kHandlers};

// The order is the trophy number: entry 0 is the image for hit 1. The length must cover the 18
// hits that KerzeClick lets through.
TImage* TForm1::* const kTrophies[] = {
    &TForm1::Image1,  &TForm1::Image2,  &TForm1::Image3,  &TForm1::Image4,  &TForm1::Image5,  &TForm1::Image6,
    &TForm1::Image7,  &TForm1::Image8,  &TForm1::Image9,  &TForm1::Image10, &TForm1::Image11, &TForm1::Image12,
    &TForm1::Image13, &TForm1::Image14, &TForm1::Image15, &TForm1::Image16, &TForm1::Image17, &TForm1::Image18,
};
}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {}

TForm1::~TForm1() {
    // Destroying a form that Form1 does not point to leaves the pointer alone; otherwise it would
    // be left dangling.
    if (Form1 == this) Form1 = nullptr;
}

const FormClassInfo& TForm1::ClassInfo() const { return kClassInfo; }

// n runs from 1 to 18 and is not checked here; KerzeClick returns early outside that range. Hit 18
// reads entry 17, Image18.
TImage* TForm1::Trophy(int n) const { return this->*kTrophies[n - 1]; }

// The counter is a global that outlives the form, so a second window in the same process would
// otherwise start with the old count.
void TForm1::FormCreate(TObject* /*Sender*/) { Treffer = 0; }

// Closes the window Form1 points to, not this one, so Form1 must be set when the timer fires.
void TForm1::Timer1Timer(TObject* /*Sender*/) { Form1->Close(); }
