// An error raised by a game handler: the error box comes up over the game,
// the targets go on jumping behind it, clicks on the game are lost while it
// is open, and once it is confirmed the game goes on where it stood.
#include <gtest/gtest.h>

#include "ErrorBoxes.h"
#include "GameFixture.h"

namespace {

TEST(HandlerError, TheBoxComesUpTheTargetsJumpOnAndTheGameGoesOnAfterOk) {
    Game game;
    ErrorBoxWatch boxes(game.system, /*confirmAtOnce=*/false);
    game.Click(*game.form().Start);
    TImage& kerze = *game.form().Kerze;
    auto hit = game.form().Kerze->OnClick;
    kerze.OnClick = [](TObject*) { throw Exception("Päckchen klemmt"); };
    const std::uint64_t opened = game.system.NowMs();
    const Rect target = kerze.BoundsRect();
    game.system.Click(target.left + 5, target.top + 5);  // the box's loop runs inside the Run below

    std::vector<Rect> placesWhileOpen;
    for (std::uint64_t at = opened + 500; at <= opened + 3500; at += 1000)
        game.system.At(at, [&] { placesWhileOpen.push_back(kerze.BoundsRect()); });
    game.system.At(opened + 2000, [&] {
        SaveSurface(ErrorBoxWatch::Open(boxes.shown.at(0).window)->Canvas(), "error-box");
        SaveScreen(game, "behind-error-box");
        const Rect r = kerze.BoundsRect();
        game.system.Click(r.left + r.Width() / 2, r.top + r.Height() / 2);  // lost
    });
    game.system.At(opened + 4000, [&] { game.system.Keystroke(Key::Enter); });
    kerze.OnClick = [&, first = true](TObject* sender) mutable {
        if (first) {
            first = false;
            throw Exception("Päckchen klemmt");
        }
        hit(sender);
    };
    game.Run(4500);

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "kistenflitz");
    EXPECT_EQ(boxes.shown[0].text, "Päckchen klemmt.");
    ASSERT_EQ(placesWhileOpen.size(), 4u);
    for (std::size_t i = 1; i < placesWhileOpen.size(); ++i)
        EXPECT_NE(placesWhileOpen[i], placesWhileOpen[i - 1]) << "Kerze jumps every second behind the box";
    EXPECT_EQ(Treffer, 0) << "the click on the target while the box was open is lost";
    EXPECT_EQ(game.Screen(), "Counter Kerze | Zufall Ablauf");
    game.ClickShownTarget();
    EXPECT_EQ(Treffer, 1) << "after OK the game goes on";
}

}  // namespace
