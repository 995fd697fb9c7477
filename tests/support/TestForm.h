// A small form of the tests' own, built from its own description through the
// headless seam: pictures that overlap, two buttons, a label and a timer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ErrorBoxes.h"
#include "HeadlessSystem.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TTimer.h"
#include "TestResources.h"

class TTestForm : public TForm {
public:
    static constexpr std::string_view ClassName = "TTestForm";
    explicit TTestForm(TComponent* AOwner) : TForm(AOwner) {}

    TImage* Back = nullptr;
    TLabel* Caption1 = nullptr;
    TImage* Lower = nullptr;
    TImage* Plain = nullptr;
    TImage* Upper = nullptr;
    TButton* OK = nullptr;
    TButton* Cancel = nullptr;
    TTimer* Tick = nullptr;

    std::vector<std::string> log;
    std::vector<std::uint64_t> tickTimes;
    std::function<void()> onTick;  // extra work inside the tick handler

    void LowerClick(TObject*) { log.push_back("LowerClick"); }
    void UpperClick(TObject*) { log.push_back("UpperClick"); }
    void UpperDblClick(TObject*) { log.push_back("UpperDblClick"); }
    void OkClick(TObject*) { log.push_back("OkClick"); }
    void CancelClick(TObject*) { log.push_back("CancelClick"); }
    void TickTimer(TObject*);
    void FormCreate(TObject*) { log.push_back("FormCreate"); if (onCreate) onCreate(); }
    static inline std::function<void()> onCreate;

    const FormClassInfo& ClassInfo() const override;
};

// Colours of the test pictures.
constexpr std::uint32_t kBackRed = 0xC00000;
constexpr std::uint32_t kBackBlue = 0x0000C0;
constexpr std::uint32_t kLowerColour = 0x3060F0;
constexpr std::uint32_t kPlainColour = 0xFFFFFF;
constexpr std::uint32_t kUpperColour = 0xF0F000;
constexpr std::uint32_t kFormGreen = 0x008000;

// The description; `patch` replaces the first occurrence of `from` by `to`.
std::string TestFormDescription();
TestResources MakeTestResources(const std::string& description);

// One application over a headless system, with the test form created.
struct TestApp {
    explicit TestApp(const std::string& description = TestFormDescription());
    ~TestApp();
    HeadlessSystem system;
    ErrorBoxWatch boxes{system};
    TestResources resources;
    std::unique_ptr<TApplication> application;
    TTestForm* form = nullptr;
    void Run(std::uint64_t ms) { RunFor(*application, system, ms); }
    void Settle() { RunFor(*application, system, 0); }
};

std::string Replaced(std::string text, std::string_view from, std::string_view to);
