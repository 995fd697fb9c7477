// What the test form paints into the memory surface: stacking, pictures,
// labels, buttons above everything, and that only changed areas repaint.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "TestApp.h"

namespace {
// Turns a colour into text so that a failed comparison shows #rrggbb instead of a decimal number.
// Leading zeros are kept: 0x55 becomes #000055. The stream is local, so its hex and fill settings
// reach no other output.
std::string Hex(std::uint32_t rgb) {
    std::ostringstream out;
    out << "#" << std::hex << std::setw(6) << std::setfill('0') << rgb;
    return out.str();
}

struct PixelCase {
    int x, y;
    std::uint32_t rgb;
    const char* why;
};

// Each test gets a new TestApp whose form is already shown and painted, so it may move, hide or
// recolour controls without affecting the next test.
class Painting : public ::testing::Test {
protected:
    void SetUp() override {
        app.form->Show();
        // Finishes the first painting before the test body starts. Otherwise the counts of
        // presents taken in the tests would include it.
        app.Settle();
    }
    // Reads what has been painted, not what the controls are set to, so a test has to call Settle
    // between a change and this.
    std::uint32_t At(int x, int y) const { return app.form->Canvas().At(x, y); }
    void ExpectPixels(std::initializer_list<PixelCase> cases) const {
        // EXPECT and not ASSERT, so one wrong pixel does not keep the rest of the table from being
        // checked.
        for (const PixelCase& c : cases) EXPECT_EQ(Hex(At(c.x, c.y)), Hex(c.rgb)) << c.why << " at " << c.x << "," << c.y;
    }
    TestApp app;
};

// Right and bottom edges are exclusive: Upper starts at 40 and is 30 wide, so 69 is its last pixel
// and 70 shows the form again. The points inside overlaps tell which control was painted last.
TEST_F(Painting, StacksInCreationOrderOverTheWindowColour) {
    ExpectPixels({
        {150, 95, kFormGreen, "window colour where nothing is"},
        {10, 10, kBackRed, "stretched picture, left half"},
        {80, 10, kBackBlue, "stretched picture, right half"},
        {22, 22, kLowerColour, "Lower over Back"},
        {27, 27, kPlainColour, "Plain over Lower"},
        {45, 45, kUpperColour, "Upper over Lower where they overlap"},
        {69, 69, kUpperColour, "Upper's last pixel"},
        {70, 70, kFormGreen, "past Upper's rectangle"},
    });
}

// The two points are neighbours on either side of a colour change, where any blending would show
// up as a mixed colour.
TEST_F(Painting, StretchRepeatsColumnsWithoutBlending) {
    // 4 columns stretched to 100: 0..24 column 0 ... 50..74 column 2; rows alike.
    ExpectPixels({{49, 5, kBackRed, "last repeat of column 1"}, {50, 5, kBackBlue, "first of column 2"}});
}

TEST_F(Painting, ButtonsLieAboveEveryPicture) {
    app.form->Upper->SetLeft(130);  // under OK and Cancel
    app.form->Upper->SetTop(20);
    app.Settle();
    // Upper is still 30 x 30 and now covers 130..159 by 20..49, so this point lies on it. It
    // proves that the picture really was moved here before the buttons are compared with it.
    const std::uint32_t face = At(135, 45);  // between the buttons: Upper shows
    EXPECT_EQ(Hex(face), Hex(kUpperColour));
    EXPECT_NE(Hex(At(135, 25)), Hex(kUpperColour)) << "OK's face covers the picture";
    EXPECT_NE(Hex(At(135, 55)), Hex(kUpperColour)) << "so does Cancel's";
}

TEST_F(Painting, HiddenControlsDrawNothingAndWhatIsUnderShows) {
    app.form->Upper->SetVisible(false);
    app.form->Plain->SetVisible(false);
    // Hiding has to repaint the area the control leaves, and not just skip the control next time.
    // Without that the old pixels would stay on the canvas.
    app.Settle();
    ExpectPixels({{45, 45, kLowerColour, "Lower, no longer covered"},
                  {27, 27, kLowerColour, "Lower under the hidden Plain"},
                  {60, 60, kFormGreen, "window colour where Upper was"}});
}

TEST_F(Painting, OpaqueLabelFillsWithItsFormsColourAndTransparentLabelDoesNot) {
    TLabel& label = *app.form->Caption1;
    label.SetLeft(0);
    label.SetTop(0);  // over Back
    app.Settle();
    // The label now covers 0..59 by 0..19. This point is in its far corner, away from the text at
    // the top left, and over the blue half of Back, so green can come only from the label's fill.
    EXPECT_EQ(Hex(At(58, 18)), Hex(kFormGreen)) << "ParentColor: the form's green, over the picture";
    label.SetTransparent(true);
    app.Settle();
    EXPECT_EQ(Hex(At(58, 18)), Hex(kBackBlue)) << "a transparent label leaves what is under it";
}

// A centred picture whose every pixel names its own column and row, so
// that an offset wrong by one shows.
constexpr int kCodedWidth = 9;
constexpr int kCodedHeight = 7;
// Column 3, row 2 gives 0x131255: red carries the column, green the row. With at most 9 columns
// and 7 rows neither value spills into the next byte.
constexpr std::uint32_t CodedPixel(int column, int row) {
    return static_cast<std::uint32_t>(0x10 + column) << 16 | static_cast<std::uint32_t>(0x10 + row) << 8 | 0x55;
}

// The offsets are written out by hand, not computed, so that the test does not repeat the
// arithmetic it checks.
struct CentreCase {
    const char* name;
    int width, height;        // the control's size
    int offsetX, offsetY;     // where the picture's corner lies in the control
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// CentreCase. It makes reports show the case's name instead of the raw bytes of the struct.
void PrintTo(const CentreCase& c, std::ostream* out) { *out << c.name; }

// The offset is the control's size minus the picture's, halved by integer division. 4 - 9 = -5
// gives -2 where rounding down would give -3; 12 - 9 = 3 gives 1 where rounding half up would give
// 2; 8 - 9 = -1 gives 0.
const CentreCase kCentreCases[] = {
    {"picture larger by odd amounts: quotients round toward zero, not down", 4, 2, -2, -2},
    {"picture smaller by odd amounts: quotients round down, not half up", 12, 10, 1, 1},
    {"even differences either way", 13, 5, 2, -1},
    {"larger by one pixel: no offset, cut at the right and bottom", 8, 6, 0, 0},
    {"the picture's own size", kCodedWidth, kCodedHeight, 0, 0},
};

class PictureCentre : public ::testing::TestWithParam<CentreCase> {};

TEST_P(PictureCentre, PlacesThePictureAndCutsItAtTheControl) {
    const CentreCase& c = GetParam();
    TestApp app;
    app.form->Show();
    Image coded{kCodedWidth, kCodedHeight, {}};
    for (int row = 0; row < kCodedHeight; ++row)
        for (int column = 0; column < kCodedWidth; ++column) coded.pixels.push_back(0xFF000000 | CodedPixel(column, row));
    TImage& upper = *app.form->Upper;
    upper.SetPicture(MakePicture(std::move(coded)));
    upper.SetCenter(true);
    upper.SetBounds(60, 60, c.width, c.height);  // on the form's green, clear of the others
    app.Settle();
    const Surface& canvas = app.form->Canvas();
    // One pixel of green all round: nothing is drawn outside the control.
    for (int y = 59; y <= 60 + c.height; ++y) {
        for (int x = 59; x <= 60 + c.width; ++x) {
            const int column = x - 60 - c.offsetX, row = y - 60 - c.offsetY;
            const bool inControl = x >= 60 && y >= 60 && x < 60 + c.width && y < 60 + c.height;
            const bool inPicture = column >= 0 && row >= 0 && column < kCodedWidth && row < kCodedHeight;
            const std::uint32_t expected = inControl && inPicture ? CodedPixel(column, row) : kFormGreen;
            ASSERT_EQ(Hex(canvas.At(x, y)), Hex(expected)) << c.name << ": at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PictureCentre, ::testing::ValuesIn(kCentreCases));

// A colour of the label's own turns ParentColor off, whatever the colour:
// the label keeps it when the form changes colour.
struct LabelColourCase {
    const char* name;
    TColor own;
};

void PrintTo(const LabelColourCase& c, std::ostream* out) { *out << c.name; }

// The last two are the cases a shortcut would get wrong: if SetColor returned early because the
// colour equals the one held or the one shown, ParentColor would stay on.
const LabelColourCase kLabelColourCases[] = {
    {"a colour of its own", colors::clRed},
    {"the colour it already holds under the form's", colors::clBtnFace},
    {"the form's colour itself", kFormGreen},
};

class LabelColour : public ::testing::TestWithParam<LabelColourCase> {};

TEST_P(LabelColour, SetColorTurnsParentColorOff) {
    const LabelColourCase& c = GetParam();
    TestApp app;
    app.form->Show();
    app.Settle();
    TLabel& label = *app.form->Caption1;  // 0..59 x 60..79, "Hallo" at its top left
    // Starting condition for the rest: if the label did not follow the form to begin with, finding
    // ParentColor off later would prove nothing.
    ASSERT_TRUE(label.ParentColor());
    ASSERT_EQ(Hex(app.form->Canvas().At(58, 78)), Hex(kFormGreen));

    label.SetColor(c.own);
    app.Settle();
    EXPECT_FALSE(label.ParentColor()) << c.name;
    EXPECT_EQ(Hex(label.Color()), Hex(c.own)) << c.name;
    EXPECT_EQ(Hex(app.form->Canvas().At(58, 78)), Hex(c.own)) << c.name << ": the fill after SetColor";

    // Decides the case where the label's own colour is the form's green. There the fill looks the
    // same before and after SetColor, and only a change of the form shows whether the label still
    // follows it.
    app.form->SetColor(colors::clNavy);
    app.Settle();
    EXPECT_EQ(Hex(app.form->Canvas().At(58, 78)), Hex(c.own)) << c.name << ": the fill after the form's change";
    EXPECT_EQ(Hex(app.form->Canvas().At(150, 95)), Hex(colors::clNavy)) << "the form itself";

    // Turning it on again must drop the label's own colour and take the form's present one, navy,
    // not the green it had at the start.
    label.SetParentColor(true);
    app.Settle();
    EXPECT_EQ(Hex(app.form->Canvas().At(58, 78)), Hex(colors::clNavy)) << c.name << ": ParentColor on again";
}

INSTANTIATE_TEST_SUITE_P(Table, LabelColour, ::testing::ValuesIn(kLabelColourCases));

TEST_F(Painting, OnlyChangedAreasRepaintAndEqualValuesRepaintNothing) {
    // Taken after SetUp has settled, so any difference comes from the two assignments below. Both
    // repeat values the controls already have.
    const int before = app.system.presentCount;
    app.form->Upper->SetLeft(40);  // where it is
    app.form->Lower->SetVisible(true);
    app.Settle();
    EXPECT_EQ(app.system.presentCount, before) << "setting a value a control already has repaints nothing";

    app.system.presented.clear();
    app.form->Plain->SetLeft(80);
    app.form->Plain->SetLeft(90);  // two moves in one go: only the end state is seen
    app.Settle();
    EXPECT_EQ(app.system.presentCount, before + 1);
    // One present carries both areas, so the list counts rectangles and not calls. The comparison
    // also fixes their order, the old place first. Plain is 10 x 10, hence 25..35 and 90..100.
    EXPECT_EQ(app.system.presented, (std::vector<Rect>{{25, 25, 35, 35}, {90, 25, 100, 35}}))
        << "the old place and the new one; the place between was never seen";
    EXPECT_EQ(Hex(At(95, 30)), Hex(kPlainColour));
    // This point lies where Plain would have been at 80, the position it was given and left again
    // before anything was painted.
    EXPECT_EQ(Hex(At(85, 30)), Hex(kBackBlue));
    EXPECT_EQ(Hex(At(27, 27)), Hex(kLowerColour));
}

TEST_F(Painting, TimerTicksThatChangeNothingRepaintNothing) {
    app.form->onTick = [this] { app.form->Upper->SetLeft(40); };
    app.form->Tick->SetEnabled(true);
    const int before = app.system.presentCount;
    app.Run(1000);
    // Shows that the timer really fired. Without it, an unchanged present count could simply mean
    // that nothing ran.
    EXPECT_EQ(app.form->tickTimes.size(), 10u);
    EXPECT_EQ(app.system.presentCount, before);
}

TEST_F(Painting, ExposureRepaintsTheWholeWindow) {
    app.system.presented.clear();
    app.system.Push(SystemEvent::Exposed{});
    app.Settle();
    ASSERT_EQ(app.system.presented.size(), 1u);
    EXPECT_EQ(app.system.presented[0], (Rect{0, 0, 200, 100}));
}

TEST(ClientAlignment, FollowsTheClientSize) {
    TestApp app(Replaced(TestFormDescription(), "    Stretch = True\n", "    Stretch = True\n    Align = alClient\n"));
    app.form->Show();
    EXPECT_EQ(app.form->Back->BoundsRect(), (Rect{0, 0, 200, 100}));
    app.system.Push(SystemEvent::ClientResized{300, 150});
    app.Settle();
    EXPECT_EQ(app.form->Back->BoundsRect(), (Rect{0, 0, 300, 150}));
    EXPECT_EQ(app.form->Upper->BoundsRect(), Rect::FromSize(40, 40, 30, 30)) << "other controls keep their places";
    EXPECT_EQ(app.form->Canvas().Width(), 300);
    EXPECT_EQ(app.form->Canvas().At(299, 149), kBackBlue);
}

// Counts its paints; draws nothing.
class PaintCounter : public TControl {
public:
    using TControl::TControl;
    void Paint(Surface&, const Rect&) override { ++paints; }
    int paints = 0;
};

TEST_F(Painting, WhatAnOpaqueControlAboveCoversWhollyIsNotPaintedAndCoveredAreasGoOnce) {
    auto* under = new PaintCounter(app.form);
    under->SetBounds(45, 45, 10, 10);
    under->SetParent(app.form);
    auto* cover = new TLabel(app.form);  // opaque, created later: above the counter
    cover->SetBounds(40, 40, 30, 30);
    cover->SetParent(app.form);
    app.Settle();
    app.system.presented.clear();
    // Earlier settling may have painted the counter, so counting starts here.
    under->paints = 0;
    // The small area comes first and the one containing it second, so an area already waiting has
    // to be dropped when a larger one arrives.
    app.form->InvalidateRect(Rect{46, 46, 50, 50});
    app.form->InvalidateRect(Rect{40, 40, 70, 70});  // covers the first area
    app.Settle();
    EXPECT_EQ(under->paints, 0) << "wholly under an opaque label";
    EXPECT_EQ(app.system.presented, (std::vector<Rect>{{40, 40, 70, 70}})) << "the covered area is dropped";
    EXPECT_EQ(Hex(At(50, 50)), Hex(kFormGreen)) << "the label's fill";
    // Partly uncovered, it is painted again.
    cover->SetLeft(50);
    app.Settle();
    // The label now starts at column 50, so columns 45..49 of the counter are open. One paint is
    // expected, although the move touches both the label's old place and its new one.
    EXPECT_EQ(under->paints, 1);
    cover->SetTransparent(true);
    app.Settle();
    EXPECT_EQ(under->paints, 2) << "a transparent label covers nothing";
}
}  // namespace

// A font that cannot be had is said once in the error box; the window is
// painted and shown all the same, only without the text of that font.
TEST(PaintingWithoutAFont, TheFailureIsReportedOnceAndEverythingElseIsShown) {
    TestApp app;
    // Must be set before Show, because the first painting already asks for the font.
    app.system.unavailableFamily = "Comic Sans MS";
    app.form->Show();
    app.Settle();
    // ASSERT, because the next check reads the first box, which must exist.
    ASSERT_EQ(app.boxes.shown.size(), 1u) << "expected one error box for the font";
    EXPECT_NE(app.boxes.shown.front().text.find("Comic Sans MS"), std::string::npos)
        << "expected the box to name the font, got: " << app.boxes.shown.front().text;
    EXPECT_EQ(Hex(app.form->Canvas().At(10, 10)), Hex(kBackRed)) << "expected the picture painted beside the text";
    Rect shown;
    for (const Rect& area : app.system.presented) shown = Union(shown, area);
    // The areas are joined first, so the window may be presented in any number of pieces. Cutting
    // the result to the window ignores whatever reaches beyond it.
    EXPECT_EQ(Intersect(shown, Rect{0, 0, 200, 100}), (Rect{0, 0, 200, 100})) << "expected the whole window presented";

    // Paints everything again, so the text that needs the missing font comes up a second time.
    app.form->InvalidateAll();
    app.Run(1000);
    EXPECT_EQ(app.boxes.shown.size(), 1u) << "expected no further box when the window is painted again";
}
