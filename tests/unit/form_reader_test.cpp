// The description reader: a faulty description is refused whole, with the
// line, the component and the property named, and leaves nothing behind.
#include <gtest/gtest.h>

#include "TestApp.h"

namespace {
// One change to the good description and the message it must cause. The text to replace has to
// occur in the description, and where it could stand for several components, the message names the
// one that is meant. Most rows expect only a part of the message, so wording around that part may
// change without touching the table.
struct FaultCase {
    const char* name;
    std::string_view from, to;  // the change made to the test description
    const char* message;        // the start, or a part, of the message
    const char* more = "";      // a later part of it
};

// Places count from 1. An unknown property is reported at its name, column 5 after four spaces,
// and an unknown class at the word object, column 3 after two. The malformed picture names the
// form's own description: that resource exists, so the lookup succeeds and the bitmap reader is
// what refuses it. Renaming Cancel leaves the form's member without a component, and the truncated
// text lacks just the last end.
const FaultCase kFaults[] = {
    {"unknown property", "    Caption = 'Hallo'", "    Captoin = 'Hallo'",
     "Zeile 25, Spalte 5: TLabel 'Caption1': unbekannte Eigenschaft 'Captoin'"},
    {"unknown class", "object Plain: TImage", "object Plain: TMemo", "Zeile 38, Spalte 3: TMemo 'Plain': unbekannte Klasse 'TMemo'"},
    {"value of the wrong kind", "    Left = 20\n", "    Left = 'zwanzig'\n", "TImage 'Lower': Eigenschaft 'Left': erwartet wird eine ganze Zahl"},
    {"unknown identifier", "    Font.Color = clBlack", "    Font.Color = clSchwarz",
     "TLabel 'Caption1': Eigenschaft 'Font.Color': erwartet wird einer der Werte clBlack"},
    {"unknown handler", "OnClick = LowerClick", "OnClick = LowerKlick", "keine Behandlungsmethode 'LowerKlick' in TTestForm"},
    {"missing picture", "resource 'upper.bmp'", "resource 'oben.bmp'", "TImage 'Upper': Eigenschaft 'Picture': Ressource 'oben.bmp' nicht gefunden"},
    {"malformed picture", "resource 'upper.bmp'", "resource 'TTESTFORM'", "TImage 'Upper': Eigenschaft 'Picture': Ressource 'TTESTFORM': Bitmap:"},
    {"member without component", "object Cancel: TButton", "object Abbrechen: TButton",
     "TTestForm: Feld 'Cancel' hat keine Komponente in der Beschreibung"},
    {"member of another class", "object Tick: TTimer\n    Enabled = False\n    Interval = 100\n    OnTimer = TickTimer\n",
     "object Tick: TLabel\n", "TLabel 'Tick': Feld 'Tick' von TTestForm ist ein TTimer"},
    {"wrong form class", "object TestForm: TTestForm", "object TestForm: TForm2", "nicht 'TTestForm'"},
    {"truncated text", "  end\nend\n", "  end\n", "unerwartetes Ende des Textes"},
    {"a property a timer does not have", "    Interval = 100\n", "    Interval = 100\n    Visible = False\n",
     "TTimer 'Tick': unbekannte Eigenschaft 'Visible'"},
    {"negative size", "    Width = 30\n", "    Width = -30\n", "TImage 'Lower': Eigenschaft 'Width': erwartet wird ein Wert ab 0"},
};

// Numbers outside what a window, a font or the surface can take: each is
// refused with its place before anything of that size is built.
const FaultCase kRefusedValues[] = {
    {"a control's left edge beyond a window", "    Left = 20\n", "    Left = 2147483647\n",
     "Zeile 31, Spalte 12: TImage 'Lower': Eigenschaft 'Left': 2147483647 liegt außerhalb des Bereichs -32768 bis "
     "32767 für Koordinaten in einem Fenster"},
    {"a control's top edge before a window", "    Top = 20\n", "    Top = -32769\n",
     "Zeile 32, Spalte 11: TImage 'Lower': Eigenschaft 'Top': -32769 liegt außerhalb des Bereichs -32768 bis 32767 "
     "für Koordinaten in einem Fenster"},
    {"a width no window has", "    Width = 30\n", "    Width = 32768\n",
     "Zeile 33, Spalte 13: TImage 'Lower': Eigenschaft 'Width': 32768 liegt außerhalb des Bereichs 0 bis 32767 für "
     "Größen in einem Fenster"},
    {"the largest height", "    Height = 30\n", "    Height = 2147483647\n",
     "TImage 'Lower': Eigenschaft 'Height': 2147483647 liegt außerhalb des Bereichs 0 bis 32767 für Größen"},
    {"the most negative font height", "    Font.Height = -11\n    Font.Color", "    Font.Height = -2147483648\n    Font.Color",
     "Zeile 27, Spalte 19: TLabel 'Caption1': Eigenschaft 'Font.Height': -2147483648 liegt außerhalb des Bereichs "
     "-1000 bis 1000 für Schrifthöhen in Pixeln"},
    {"a button's font of three million pixels", "    Caption = 'OK'\n", "    Caption = 'OK'\n    Font.Height = 3000000\n",
     "TButton 'OK': Eigenschaft 'Font.Height': 3000000 liegt außerhalb des Bereichs -1000 bis 1000"},
    {"the form's font just too tall", "  Font.Height = -11\n  PixelsPerInch", "  Font.Height = 1001\n  PixelsPerInch",
     "Zeile 8, Spalte 17: TTestForm 'TestForm': Eigenschaft 'Font.Height': 1001 liegt außerhalb des Bereichs -1000 bis "
     "1000 für Schrifthöhen in Pixeln"},
    {"one pixel per inch", "  PixelsPerInch = 96\n", "  PixelsPerInch = 1\n",
     "Zeile 9, Spalte 19: TTestForm 'TestForm': Eigenschaft 'PixelsPerInch': 1 liegt außerhalb des Bereichs 24 bis "
     "1200 für Pixel je Zoll"},
    {"more pixels per inch than any screen", "  PixelsPerInch = 96\n", "  PixelsPerInch = 1201\n",
     "Eigenschaft 'PixelsPerInch': 1201 liegt außerhalb des Bereichs 24 bis 1200"},
    {"a line taller than a screen", "  TextHeight = 15\n", "  TextHeight = 1001\n",
     "Zeile 10, Spalte 16: TTestForm 'TestForm': Eigenschaft 'TextHeight': 1001 liegt außerhalb des Bereichs 1 bis "
     "1000 für Zeilenhöhen in Pixeln"},
    {"a client width of 40 GB of surface", "  ClientWidth = 200\n", "  ClientWidth = 100000\n",
     "Zeile 3, Spalte 17: TTestForm 'TestForm': Eigenschaft 'ClientWidth': 100000 liegt außerhalb des Bereichs 0 bis "
     "16384 für die Client-Fläche eines Fensters"},
    {"a client height that no vector could hold", "  ClientHeight = 100\n", "  ClientHeight = 2000000000\n",
     "Eigenschaft 'ClientHeight': 2000000000 liegt außerhalb des Bereichs 0 bis 16384"},
    {"a client area too large as a whole", "  ClientWidth = 200\n  ClientHeight = 100\n",
     "  ClientWidth = 16384\n  ClientHeight = 16384\n",
     "Zeile 4, Spalte 18: TTestForm 'TestForm': die Client-Fläche 16384 × 16384 hätte 268435456 Pixel, mehr als die "
     "erlaubten 16777216"},
    {"a client area one row too large", "  ClientWidth = 200\n  ClientHeight = 100\n",
     "  ClientWidth = 4096\n  ClientHeight = 4097\n",
     "die Client-Fläche 4096 × 4097 hätte 16781312 Pixel, mehr als die erlaubten 16777216"},
    {"the form's place beyond a screen", "  Caption = 'Probe'\n", "  Caption = 'Probe'\n  Left = 40000\n",
     "TTestForm 'TestForm': Eigenschaft 'Left': 40000 liegt außerhalb des Bereichs -32768 bis 32767"},
    {"pixels per inch that scale the form's font too far", "  Font.Height = -11\n  PixelsPerInch = 96\n",
     "  Font.Height = -300\n  PixelsPerInch = 24\n",
     "Zeile 1, Spalte 1: TTestForm 'TestForm': die Umrechnung von 24 auf 96 Pixel je Zoll ergäbe Font.Height = "
     "-1200, außerhalb des Bereichs -1000 bis 1000 für Schrifthöhen in Pixeln"},
    {"a line height that scales the client area too far", "  Font.Height = -11\n  PixelsPerInch",
     "  Font.Height = -1000\n  PixelsPerInch", "Zeile 1, Spalte 1: TTestForm 'TestForm': das Layoutmaß (Zeilenhöhe ",
     " statt 15) ergäbe ClientWidth = "},
    {"a line height that scales a place out of the window",
     "  TextHeight = 15\n  OnCreate = FormCreate\n  object Back: TImage\n    Left = 0\n",
     "  TextHeight = 1\n  OnCreate = FormCreate\n  object Back: TImage\n    Left = 3000\n",
     "Zeile 12, Spalte 3: TImage 'Back': das Layoutmaß (Zeilenhöhe 15 statt 1) ergäbe Left = 45000, außerhalb des "
     "Bereichs -32768 bis 32767 für Koordinaten in einem Fenster"},
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// One fixture for both tables: faults in the text itself and numbers out of range must be refused
// in the same way and leave equally little behind.
class FaultyDescription : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultyDescription, IsRefusedWithItsPlaceAndLeavesNothingBehind) {
    const FaultCase& c = GetParam();
    HeadlessSeam system;
    const TestResources resources = MakeTestResources(Replaced(TestFormDescription(), c.from, c.to));
    TApplication application(system, resources.Table());
    TTestForm* form = nullptr;
    try {
        application.CreateForm(form);
        FAIL() << c.name << ": expected an error";
    } catch (const Exception& error) {
        const auto at = error.Message().find(c.message);
        EXPECT_NE(at, std::string::npos)
            << c.name << "\n expected a message with: " << c.message << "\n got: " << error.Message();
        EXPECT_NE(error.Message().find(c.more, at == std::string::npos ? 0 : at), std::string::npos)
            << c.name << "\n expected the message to go on with: " << c.more << "\n got: " << error.Message();
    }
    EXPECT_EQ(form, nullptr) << c.name;
    EXPECT_EQ(application.ComponentCount(), 0) << c.name;
    EXPECT_FALSE(application.Timers().NextDeadline().has_value()) << c.name << ": no timer survives";
    EXPECT_TRUE(system.windows.empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FaultyDescription, ::testing::ValuesIn(kFaults));
// Here the column is that of the value: in "    Left = 2147483647" the number starts at column 12.
// Some rows pass each single limit and fail on a derived value. A client area of 16384 × 16384 has
// 268435456 pixels, above 67108864. A font height of -300 at 24 pixels per inch becomes -300 * 96
// / 24 = -1200, below -1000. A left edge of 3000 with a line height of 15 instead of 1 becomes
// 45000, above 32767. These are reported at the component, since no single value in the text is
// out of range.
INSTANTIATE_TEST_SUITE_P(Limits, FaultyDescription, ::testing::ValuesIn(kRefusedValues));

// The extremes that pass build, lay out and paint without overflow.
TEST(FormReader, TheLargestAcceptedValuesBuildAndPaint) {
    std::string description = TestFormDescription();
    description = Replaced(description, "  ClientWidth = 200\n  ClientHeight = 100\n",
                           "  ClientWidth = 4096\n  ClientHeight = 4096\n");
    description = Replaced(description, "    Left = 20\n    Top = 20\n    Width = 30\n",
                           "    Left = -32768\n    Top = 32767\n    Width = 32767\n");
    description = Replaced(description, "    Font.Height = -11\n    Font.Color", "    Font.Height = -1000\n    Font.Color");
    description = Replaced(description, "    Enabled = False\n    Interval = 100\n", "    Interval = 2147483647\n");
    TestApp app(description);
    ASSERT_NE(app.form, nullptr);
    EXPECT_EQ(app.form->Lower->BoundsRect(), (Rect{-32768, 32767, -1, 32797}));
    EXPECT_EQ(app.application->Timers().NextDeadline(), 2147483647u);
    app.form->Show();
    app.Settle();
    EXPECT_FALSE(app.form->NeedsRepaint());
    EXPECT_TRUE(app.boxes.shown.empty()) << "expected no error, got " << app.boxes.shown.front().text;
}

TEST(FormReader, AStoredEnabledTimerStartsCountingWhenItsSettingsAreRead) {
    // Without its Enabled line the timer takes the default, which is enabled; its interval stays
    // 100.
    TestApp app(Replaced(TestFormDescription(), "    Enabled = False\n", ""));
    // Created at 0 ms: the first tick is due one interval later, but only
    // the loop delivers it.
    EXPECT_EQ(app.application->Timers().NextDeadline(), 100u);
    // Reading the settings sets a deadline and calls no handler. A tick during creation would
    // reach a form that is still being built.
    EXPECT_TRUE(app.form->tickTimes.empty());
    // The run includes its last millisecond, so the tick due at exactly 100 is delivered, and only
    // that one.
    app.Run(100);
    EXPECT_EQ(app.form->tickTimes, std::vector<std::uint64_t>{100});
}

TEST(FormReader, NamesAndResourcesAreFoundWithoutRegardToCase) {
    TestResources resources = MakeTestResources(TestFormDescription());
    TestResources renamed;
    renamed.AddText("ttestform", TestFormDescription());
    for (const char* name : {"BACK.BMP", "Lower.bmp", "plain.BMP", "upper.bmp"})
        renamed.Add(name, std::vector<std::uint8_t>(resources.Table().Find(name)->begin(), resources.Table().Find(name)->end()));
    HeadlessSeam system;
    TApplication application(system, renamed.Table());
    TTestForm* form = nullptr;
    application.CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Back->Picture()->Width(), 4);
}
}  // namespace
