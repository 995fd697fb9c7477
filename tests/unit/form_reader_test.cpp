// The description reader: a faulty description is refused whole, with the
// line, the component and the property named, and leaves nothing behind.
#include <gtest/gtest.h>

#include "TestForm.h"

namespace {
struct FaultCase {
    const char* name;
    std::string_view from, to;  // the change made to the test description
    const char* message;        // the start, or a part, of the message
};

const FaultCase kFaults[] = {
    {"unknown property", "    Caption = 'Hallo'", "    Captoin = 'Hallo'",
     "line 25, column 5: TLabel 'Caption1': unknown property 'Captoin'"},
    {"unknown class", "object Plain: TImage", "object Plain: TMemo", "line 38, column 3: TMemo 'Plain': unknown class 'TMemo'"},
    {"value of the wrong kind", "    Left = 20\n", "    Left = 'zwanzig'\n", "TImage 'Lower': property 'Left': expected an integer"},
    {"unknown identifier", "    Font.Color = clBlack", "    Font.Color = clSchwarz",
     "TLabel 'Caption1': property 'Font.Color': expected one of clBlack"},
    {"unknown handler", "OnClick = LowerClick", "OnClick = LowerKlick", "no handler 'LowerKlick' in TTestForm"},
    {"missing picture", "resource 'upper.bmp'", "resource 'oben.bmp'", "TImage 'Upper': property 'Picture': resource 'oben.bmp' not found"},
    {"malformed picture", "resource 'upper.bmp'", "resource 'TTESTFORM'", "TImage 'Upper': property 'Picture': resource 'TTESTFORM': Bitmap:"},
    {"member without component", "object Cancel: TButton", "object Abbrechen: TButton",
     "TTestForm: member 'Cancel' has no component in the description"},
    {"member of another class", "object Tick: TTimer\n    Enabled = False\n    Interval = 100\n    OnTimer = TickTimer\n",
     "object Tick: TLabel\n", "TLabel 'Tick': member 'Tick' of TTestForm is a TTimer"},
    {"wrong form class", "object TestForm: TTestForm", "object TestForm: TForm2", "not 'TTestForm'"},
    {"truncated text", "  end\nend\n", "  end\n", "unexpected end of text"},
    {"a property a timer does not have", "    Interval = 100\n", "    Interval = 100\n    Visible = False\n",
     "TTimer 'Tick': unknown property 'Visible'"},
    {"negative size", "    Width = 30\n", "    Width = -30\n", "TImage 'Lower': property 'Width': expected a value of 0 or more"},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FaultyDescription : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultyDescription, IsRefusedWithItsPlaceAndLeavesNothingBehind) {
    const FaultCase& c = GetParam();
    HeadlessSystem system;
    const TestResources resources = MakeTestResources(Replaced(TestFormDescription(), c.from, c.to));
    TApplication application(system, resources.Table());
    TTestForm* form = nullptr;
    try {
        application.CreateForm(form);
        FAIL() << c.name << ": expected an error";
    } catch (const Exception& error) {
        EXPECT_NE(error.Message().find(c.message), std::string::npos)
            << c.name << "\n expected a message with: " << c.message << "\n got: " << error.Message();
    }
    EXPECT_EQ(form, nullptr) << c.name;
    EXPECT_EQ(application.ComponentCount(), 0) << c.name;
    EXPECT_FALSE(application.Timers().NextDeadline().has_value()) << c.name << ": no timer survives";
    EXPECT_FALSE(system.windowCreated) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FaultyDescription, ::testing::ValuesIn(kFaults));

TEST(FormReader, AStoredEnabledTimerStartsCountingWhenItsSettingsAreRead) {
    TestApp app(Replaced(TestFormDescription(), "    Enabled = False\n", ""));
    // Created at 0 ms: the first tick is due one interval later, but only
    // the loop delivers it.
    EXPECT_EQ(app.application->Timers().NextDeadline(), 100u);
    EXPECT_TRUE(app.form->tickTimes.empty());
    app.Run(100);
    EXPECT_EQ(app.form->tickTimes, std::vector<std::uint64_t>{100});
}

TEST(FormReader, NamesAndResourcesAreFoundWithoutRegardToCase) {
    TestResources resources = MakeTestResources(TestFormDescription());
    TestResources renamed;
    renamed.AddText("ttestform", TestFormDescription());
    for (const char* name : {"BACK.BMP", "Lower.bmp", "plain.BMP", "upper.bmp"})
        renamed.Add(name, std::vector<std::uint8_t>(resources.Table().Find(name)->begin(), resources.Table().Find(name)->end()));
    HeadlessSystem system;
    TApplication application(system, renamed.Table());
    TTestForm* form = nullptr;
    application.CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Back->Picture()->width, 4);
}
}  // namespace
