// What the test form paints into the memory surface: stacking, pictures,
// labels, buttons above everything, and that only changed areas repaint.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "TestForm.h"

namespace {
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

class Painting : public ::testing::Test {
protected:
    void SetUp() override {
        app.form->Show();
        app.Settle();
    }
    std::uint32_t At(int x, int y) const { return app.form->Canvas().At(x, y); }
    void ExpectPixels(std::initializer_list<PixelCase> cases) const {
        for (const PixelCase& c : cases) EXPECT_EQ(Hex(At(c.x, c.y)), Hex(c.rgb)) << c.why << " at " << c.x << "," << c.y;
    }
    TestApp app;
};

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

TEST_F(Painting, StretchRepeatsColumnsWithoutBlending) {
    // 4 columns stretched to 100: 0..24 column 0 ... 50..74 column 2; rows alike.
    ExpectPixels({{49, 5, kBackRed, "last repeat of column 1"}, {50, 5, kBackBlue, "first of column 2"}});
}

TEST_F(Painting, ButtonsLieAboveEveryPicture) {
    app.form->Upper->SetLeft(130);  // under OK and Cancel
    app.form->Upper->SetTop(20);
    app.Settle();
    const std::uint32_t face = At(135, 45);  // between the buttons: Upper shows
    EXPECT_EQ(Hex(face), Hex(kUpperColour));
    EXPECT_NE(Hex(At(135, 25)), Hex(kUpperColour)) << "OK's face covers the picture";
    EXPECT_NE(Hex(At(135, 55)), Hex(kUpperColour)) << "so does Cancel's";
}

TEST_F(Painting, HiddenControlsDrawNothingAndWhatIsUnderShows) {
    app.form->Upper->SetVisible(false);
    app.form->Plain->SetVisible(false);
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
    EXPECT_EQ(Hex(At(58, 18)), Hex(kFormGreen)) << "ParentColor: the form's green, over the picture";
    label.SetTransparent(true);
    app.Settle();
    EXPECT_EQ(Hex(At(58, 18)), Hex(kBackBlue)) << "a transparent label leaves what is under it";
}

TEST_F(Painting, PictureCentreRoundsTowardZeroAndCutsAtTheControl) {
    TImage& upper = *app.form->Upper;  // a 30 x 30 picture
    upper.SetCenter(true);
    upper.SetBounds(60, 60, 25, 33);  // offsets (25-30)/2 = -2, (33-30)/2 = 1
    app.Settle();
    ExpectPixels({{60, 60, kFormGreen, "row above the centred picture"},
                  {60, 61, kUpperColour, "first row of the picture"},
                  {84, 90, kUpperColour, "last column inside the control"},
                  {85, 70, kFormGreen, "the picture is cut at the control"},
                  {70, 91, kFormGreen, "below the picture, inside the control"}});
}

TEST_F(Painting, OnlyChangedAreasRepaintAndEqualValuesRepaintNothing) {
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
    EXPECT_EQ(app.system.presented, (std::vector<Rect>{{25, 25, 35, 35}, {90, 25, 100, 35}}))
        << "the old place and the new one; the place between was never seen";
    EXPECT_EQ(Hex(At(95, 30)), Hex(kPlainColour));
    EXPECT_EQ(Hex(At(85, 30)), Hex(kBackBlue));
    EXPECT_EQ(Hex(At(27, 27)), Hex(kLowerColour));
}

TEST_F(Painting, TimerTicksThatChangeNothingRepaintNothing) {
    app.form->onTick = [this] { app.form->Upper->SetLeft(40); };
    app.form->Tick->SetEnabled(true);
    const int before = app.system.presentCount;
    app.Run(1000);
    EXPECT_EQ(app.form->tickTimes.size(), 10u);
    EXPECT_EQ(app.system.presentCount, before);
}

TEST_F(Painting, ExposureRepaintsTheWholeWindow) {
    app.system.presented.clear();
    SystemEvent exposed;
    exposed.kind = SystemEvent::Kind::Exposed;
    app.system.Push(exposed);
    app.Settle();
    ASSERT_EQ(app.system.presented.size(), 1u);
    EXPECT_EQ(app.system.presented[0], (Rect{0, 0, 200, 100}));
}

TEST(ClientAlignment, FollowsTheClientSize) {
    TestApp app(Replaced(TestFormDescription(), "    Stretch = True\n", "    Stretch = True\n    Align = alClient\n"));
    app.form->Show();
    EXPECT_EQ(app.form->Back->BoundsRect(), (Rect{0, 0, 200, 100}));
    SystemEvent resized;
    resized.kind = SystemEvent::Kind::ClientResized;
    resized.width = 300;
    resized.height = 150;
    app.system.Push(resized);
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
    under->paints = 0;
    app.form->InvalidateRect(Rect{46, 46, 50, 50});
    app.form->InvalidateRect(Rect{40, 40, 70, 70});  // covers the first area
    app.Settle();
    EXPECT_EQ(under->paints, 0) << "wholly under an opaque label";
    EXPECT_EQ(app.system.presented, (std::vector<Rect>{{40, 40, 70, 70}})) << "the covered area is dropped";
    EXPECT_EQ(Hex(At(50, 50)), Hex(kFormGreen)) << "the label's fill";
    // Partly uncovered, it is painted again.
    cover->SetLeft(50);
    app.Settle();
    EXPECT_EQ(under->paints, 1);
    cover->SetTransparent(true);
    app.Settle();
    EXPECT_EQ(under->paints, 2) << "a transparent label covers nothing";
}
}  // namespace
