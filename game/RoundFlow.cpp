// The screens of the game: start, time-up, another round and the farewell.
// Each handler makes its changes in order and tests nothing: the screen is
// whatever the components' visibility and the timers' switches say.
#include "GameState.h"
#include "TForm1.h"

namespace {
// Where the farewell sets out the three parcels: their stored places.
constexpr TargetPlace kKerzeFarewell{268, 296};
constexpr TargetPlace kKerzeaFarewell{184, 312};
constexpr TargetPlace kKerzebFarewell{328, 320};

void SetOut(TImage& target, TargetPlace place) {
    target.SetTop(place.y);
    target.SetLeft(place.x);
    target.SetVisible(true);
}
}  // namespace

void TForm1::StartClick(TObject* /*Sender*/) {
    Start->SetVisible(false);
    Startbild->SetVisible(false);
    Kerze->SetVisible(true);
    Counter->SetVisible(true);
    Ablauf->SetEnabled(true);
}

void TForm1::AblaufTimer(TObject* /*Sender*/) {
    Zufall->SetEnabled(false);
    Ablauf->SetEnabled(false);
    Label1->SetVisible(true);
    Ende->SetVisible(true);
    Nochmal->SetVisible(true);
}

void TForm1::NochmalClick(TObject* /*Sender*/) {
    Ablauf->SetEnabled(true);
    Zufall->SetEnabled(true);
    Label1->SetVisible(false);
    Ende->SetVisible(false);
    Nochmal->SetVisible(false);
    Counter->SetCaption("0");
    Treffer = 0;
}

void TForm1::EndeClick(TObject* /*Sender*/) {
    Timer1->SetEnabled(true);
    Label2->SetVisible(true);
    SetOut(*Kerze, kKerzeFarewell);
    SetOut(*Kerzea, kKerzeaFarewell);
    SetOut(*Kerzeb, kKerzebFarewell);
}
