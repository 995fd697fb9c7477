// The application object: title, form creation and its failures, the error
// box, closing, and where the window is first shown.
#include <gtest/gtest.h>

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cmath>

#include "CaseMapping.h"
#include "SystemTypeface.h"
#include "TestApp.h"

namespace {

TEST(ApplicationTitle, ComesFromTheProgramFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Spiele\\ABC.DEF.EXE", "Abc"},
        {"/usr/games/kistenflitz", "kistenflitz"},  // the first letter is kept as it is
        {"/home/anna/build.d/KISTENFLITZ", "Kistenflitz"},
        {"/home/anna/Kisten.Flitz", "Kisten"},
        {"Kistenflitz.exe", "Kistenflitz"},
        {"/opt/x/.hidden", ""},
        {"", ""},
        {"/usr/games/GRÜN.bin", "Grün"},
        {"C:\\Spiele\\äpfel mit Ümlaut.exe", "äpfel mit ümlaut"},  // a small first letter stays small
        {"/opt/ÉCOLE", "École"},
        {"/opt/ŁÓDŹ ĆMA", "Łódź ćma"},
        {"/opt/ĲSSEL", "Ĳssel"},
        {"/opt/ẞTRASSE", "ẞtrasse"},        // the first letter is kept even with a small form
        {"/opt/GIẞEN ĐẠI", "Gißen đại"},
        {"/opt/ΑΘΗΝΑ", "Αθηνα"},
        {"/opt/МОСКВА", "Москва"},
        // Bytes that form no character of UTF-8 stand as U+FFFD each, the
        // first of them as the title's first character.
        {"/opt/A\xC3\x9C\xFF\xC3", "Aü\uFFFD\uFFFD"},
        {"/opt/\xFFÄÖ", "\uFFFDäö"},
        {"/opt/BAD\xFFNAME", "Bad\uFFFDname"},
        {"/opt/\xC0\xAFX\xED\xA0\x80", "\uFFFD\uFFFDx\uFFFD\uFFFD\uFFFD"},  // overlong, surrogate
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(ApplicationTitleFromPath(path), title) << path;
}

#if defined(__GLIBC__)
// Every capital the mapping knows, and every character between them, as the
// C library's Unicode case table lowers it, whatever locale the tests run in.
TEST(ApplicationTitle, LowersAsTheUnicodeCaseTableDoes) {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    ASSERT_NE(unicode, locale_t{}) << "no C.UTF-8 locale";
    int differences = 0;
    for (const auto& [first, last] : {std::pair<char32_t, char32_t>{0, 0x052F}, {0x1E00, 0x1EFF}}) {
        for (char32_t c = first; c <= last; ++c) {
            const auto expected = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), unicode));
            if (LowerCaseOf(c) != expected && ++differences <= 10)
                ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << ": expected U+"
                              << static_cast<unsigned>(expected) << ", got U+" << static_cast<unsigned>(LowerCaseOf(c));
        }
    }
    freelocale(unicode);
}
#endif

TEST(ApplicationObject, IsTheComponentsRunningHostForAsLongAsItLives) {
    // Also catches an application left behind by an earlier test.
    ASSERT_EQ(static_cast<TApplication*>(Application), nullptr);
    {
        TestApp app;
        EXPECT_EQ(Application, app.application.get());
        EXPECT_EQ(ComponentHost::Running(), app.application.get());
        // Destroyed early so that both pointers can be checked while the system still lives; the
        // later reset in the destructor of TestApp then finds nothing to do.
        app.application.reset();
        EXPECT_EQ(static_cast<TApplication*>(Application), nullptr);
        EXPECT_EQ(ComponentHost::Running(), nullptr);
    }
}

TEST(CreateForm, BuildsEveryComponentInStoredOrderAndBindsMembersAndHandlers) {
    TestApp app;
    TTestForm& form = *app.form;
    ASSERT_EQ(app.application->MainForm(), &form);
    EXPECT_EQ(form.Name, "TestForm");
    EXPECT_EQ(form.Caption(), "Probe");
    // The order of the objects in TestFormDescription, not the order of tab stops or of the
    // members.
    const char* order[] = {"Back", "Caption1", "Lower", "Plain", "Upper", "OK", "Cancel", "Tick"};
    ASSERT_EQ(form.ComponentCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(form.Components(i)->Name, order[i]);
    EXPECT_EQ(form.Upper->BoundsRect(), Rect::FromSize(40, 40, 30, 30));
    // One entry shows that OnCreate was bound and ran exactly once, within CreateForm, before any
    // loop was run.
    EXPECT_EQ(form.log, std::vector<std::string>{"FormCreate"});
    const HeadlessWindow* window = app.system.Main();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->shown) << "the window stays hidden until the application runs";
    EXPECT_EQ(window->settings.applicationTitle, "kistenflitz");
    EXPECT_EQ(window->settings.caption, "Probe");
}

TEST(CreateForm, AMissingDescriptionLeavesNothingBehind) {
    HeadlessSeam system;
    TestResources resources;
    TApplication application(system, resources.Table());
    TTestForm* form = nullptr;
    try {
        application.CreateForm(form);
        FAIL() << "expected an error";
    } catch (const EResNotFound& error) {
        EXPECT_EQ(error.Message(), "Ressource TTestForm nicht gefunden");
    }
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(application.ComponentCount(), 0);
    EXPECT_EQ(application.MainForm(), nullptr);
    application.Run();  // no main form: returns at once
    EXPECT_TRUE(system.windows.empty());
}

TEST(CreateForm, AnErrorInOnCreateIsReportedAndCreationGoesOn) {
    // The hook is static because OnCreate runs inside the constructor of TestApp, before the test
    // has a form to set anything on. It must be set first; the destructor of TestApp clears it for
    // the next test.
    TTestForm::onCreate = [] { throw Exception("Kaputt."); };
    TestApp app;
    ASSERT_NE(app.form, nullptr);
    EXPECT_EQ(app.application->MainForm(), app.form);
    // The watch is built before the application, so it catches even a box shown during
    // construction, and its Enter closes the box so that creation can go on.
    ASSERT_EQ(app.boxes.shown.size(), 1u);
    EXPECT_EQ(app.boxes.shown[0].caption, "kistenflitz");
    EXPECT_EQ(app.boxes.shown[0].text, "Kaputt..") << "the full stop is added whatever the text ends with";
}

TEST(CreateForm, AnAbortInOnCreateIsDroppedWithoutAWord) {
    // The same path as in the test above, but EAbort ends the handler silently: no box, and the
    // form is still created and kept.
    TTestForm::onCreate = [] { throw EAbort("still"); };
    TestApp app;
    EXPECT_TRUE(app.boxes.shown.empty());
    EXPECT_EQ(app.application->MainForm(), app.form);
}

TEST(HandlerErrors, ReleaseTheMouseCaptureAndTheLoopGoesOn) {
    TestApp app;
    app.form->Show();
    // Replaces the handler bound from the description, so each click on Lower throws instead of
    // being logged.
    app.form->Lower->OnClick = [](TObject*) { throw Exception("Daneben"); };
    app.system.Click(22, 22);
    app.Run(600);  // a second click, not a double-click
    app.system.Click(22, 22);
    app.system.Press(130, 20);  // a held button is let go when an error is reported
    app.Settle();
    // Set while the button is held, because the click comes with the release. The standard
    // exception shows that errors from outside the Exception family are reported in the same way,
    // with the full stop added.
    app.form->OK->OnClick = [](TObject*) { throw std::runtime_error("fremd"); };
    app.system.Release(130, 20);
    app.Settle();
    // Two boxes come from the clicks on Lower and the third from releasing OK; a capture kept
    // after an error would have swallowed later input.
    ASSERT_EQ(app.boxes.shown.size(), 3u);
    EXPECT_EQ(app.boxes.shown[0].text, "Daneben.");
    EXPECT_EQ(app.boxes.shown[2].text, "fremd.");
    EXPECT_FALSE(app.form->OK->Pressed());
    EXPECT_FALSE(app.application->Terminated());
}

TEST(Closing, EachWayEndsTheLoopOnceAndAtOnce) {
    const std::pair<const char*, std::function<void(TestApp&)>> ways[] = {
        {"close from a handler", [](TestApp& app) { app.form->onTick = [&app] { app.form->Close(); }; app.form->Tick->SetEnabled(true); }},
        {"two closes in a row", [](TestApp& app) { app.form->Close(); app.form->Close(); }},
        {"the window's close command", [](TestApp& app) { app.system.RequestClose(); app.system.RequestClose(); }},
        {"the system ends the program", [](TestApp& app) { app.system.Push(SystemEvent::Quit{}); app.system.Click(22, 22); }},
    };
    for (const auto& [name, act] : ways) {
        TestApp app;
        act(app);
        RunToEnd(*app.application, app.system, 10'000);
        EXPECT_TRUE(app.application->Terminated()) << name;
        EXPECT_LE(app.system.NowMs(), 100u) << name;
        EXPECT_EQ(std::count(app.form->log.begin(), app.form->log.end(), "LowerClick"), 0) << name;
        EXPECT_TRUE(app.boxes.shown.empty()) << name;
        app.application.reset();
        EXPECT_TRUE(app.system.Main()->disposed) << name << ": the clean-up destroys the window";
    }
}

TEST(Showing, CentresByTheOuterSizeOnlyAtTheFirstShowing) {
    struct Case {
        Size screen;
        FrameExtents frame;
        int left, top;
    };
    // Client 200 x 100; the frame makes the outer size.
    const Case cases[] = {
        {{1280, 1024}, {4, 23, 4, 4}, 536, 448},  // (1280-208)/2, (1024-127)/2 drops the half
        {{1280, 1024}, {0, 0, 0, 0}, 540, 462},
        {{201, 50}, {4, 23, 4, 4}, 0, 0},  // larger than the screen on both axes
        {{209, 128}, {4, 23, 4, 4}, 0, 0},  // one pixel to spare: half a pixel is dropped
    };
    for (const Case& c : cases) {
        TestApp app;
        // Set after the form exists but before it is shown, so the values can only be taken into
        // account at the showing itself.
        app.system.screen = c.screen;
        app.system.frame = c.frame;
        app.form->Show();
        // The second call must not place the window again, which the single placing below
        // confirms; a window the user has moved would otherwise jump back.
        app.form->Show();
        EXPECT_EQ(app.system.Main()->outerLeft, c.left);
        EXPECT_EQ(app.system.Main()->outerTop, c.top);
        EXPECT_EQ(app.system.Main()->placings, 1);
    }
}

// At the default resolution the measured line height equals the stored TextHeight of 15, so the
// factor is 1 and the stored numbers come through unchanged.
TEST(LayoutMeasure, NothingScalesWhenTheLineHeightIsAsStored) {
    TestApp app;
    EXPECT_EQ(app.form->ClientWidth(), 200);
    EXPECT_EQ(app.form->Upper->BoundsRect(), Rect::FromSize(40, 40, 30, 30));
}

TEST(LayoutMeasure, ScalesPlacesSizesAndFontsByTheMeasuredLineHeight) {
    HeadlessSeam system;
    system.pixelsPerInch = 120;  // font height -11 becomes -14 before it is measured
    const int measured = OpenSystemTypeface({"Comic Sans MS", -14})->LineHeight();
    ASSERT_NE(measured, 15);
    const TestResources resources = MakeTestResources(TestFormDescription());
    TApplication application(system, resources.Table());
    TTestForm* form = nullptr;
    application.CreateForm(form);
    auto scaled = [&](int v) { return static_cast<int>(std::lround(v * measured / 15.0)); };
    EXPECT_EQ(form->ClientWidth(), scaled(200));
    EXPECT_EQ(form->ClientHeight(), scaled(100));
    EXPECT_EQ(form->Upper->Left(), scaled(40));
    EXPECT_EQ(form->Upper->Width(), scaled(70) - scaled(40));
    EXPECT_EQ(form->Caption1->Font.Height, scaled(-11));
}
}  // namespace
