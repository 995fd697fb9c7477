// The game's main window: one member per named component of its stored
// description, and the eight handlers the description binds to events.
#pragma once

#include "TButton.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TTimer.h"

// Holds the main window's components as raw pointers, together with the handlers that act on them.
// The pointers start null and are filled by name while the stored description is read: ClassInfo()
// gives the reader the member and handler tables, and a listed member without a component of its
// class makes reading fail. ZufallTimer dereferences three of the pointers without a test, so it
// must not run before they are bound.
class TForm1 : public TForm {
public:
    static constexpr std::string_view ClassName = "TForm1";

    TTimer* Zufall = nullptr;
    TImage* Hintergr = nullptr;
    // ZufallTimer moves this image, Kerzea and Kerzeb, each with its own place table and bounds.
    TImage* Kerze = nullptr;
    TLabel* Startbild = nullptr;
    TButton* Start = nullptr;
    TButton* Ende = nullptr;
    TButton* Nochmal = nullptr;
    TLabel* Counter = nullptr;
    TImage* Kerzea = nullptr;
    TImage* Kerzeb = nullptr;
    TImage* Licht1 = nullptr;
    TTimer* Ablauf = nullptr;
    TLabel* Label1 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image6 = nullptr;
    TImage* Image7 = nullptr;
    TImage* Image8 = nullptr;
    TImage* Image9 = nullptr;
    TImage* Image10 = nullptr;
    TImage* Image11 = nullptr;
    TImage* Image12 = nullptr;
    TImage* Image13 = nullptr;
    TImage* Image14 = nullptr;
    TImage* Image15 = nullptr;
    TImage* Image16 = nullptr;
    TImage* Image17 = nullptr;
    TImage* Image18 = nullptr;
    TLabel* Label2 = nullptr;
    TTimer* Timer1 = nullptr;

    void ZufallTimer(TObject* Sender);   // game/TargetMovement.cpp
    void StartClick(TObject* Sender);    // game/RoundFlow.cpp
    void AblaufTimer(TObject* Sender);   // game/RoundFlow.cpp
    void EndeClick(TObject* Sender);     // game/RoundFlow.cpp
    void NochmalClick(TObject* Sender);  // game/RoundFlow.cpp
    void KerzeClick(TObject* Sender);    // game/Catching.cpp
    void FormCreate(TObject* Sender);
    void Timer1Timer(TObject* Sender);

    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;
    // ReadFormDescription finds the stored description under the className given here.
    const FormClassInfo& ClassInfo() const override;

    // Trophy n (1 to 18): Image1 to Image18.
    TImage* Trophy(int n) const;
};

extern TForm1* Form1;
