// The game's pictures are decoded when first shown, not when the form is
// read, and held in one form per device scale.
#include <gtest/gtest.h>

#include "BmpDecoder.h"
#include "GameFixture.h"
#include "ScaledPictures.h"

namespace {

std::span<const std::uint8_t> Resource(const char* name) { return *EmbeddedResources().Find(name); }

TEST(Pictures, TheStartScreenDecodesNoneOfThePicturesItDoesNotShow) {
    Game game;
    TForm1& form = game.form();
    EXPECT_FALSE(form.Hintergr->Picture()->HasPixels()) << "the photo";
    EXPECT_FALSE(form.Licht1->Picture()->HasPixels()) << "the candles";
    for (TImage* parcel : {form.Kerze, form.Kerzea, form.Kerzeb})
        EXPECT_FALSE(parcel->Picture()->HasPixels()) << parcel->Name;
    EXPECT_EQ(form.Hintergr->Picture()->Width(), 480) << "the size is known from the header";
    EXPECT_EQ(form.Hintergr->Picture()->Height(), 342);

    game.Click(*form.Start);
    EXPECT_TRUE(game.ShownTarget().Picture()->HasPixels()) << "the round shows the parcel, decoded";
    EXPECT_FALSE(form.Hintergr->Picture()->HasPixels())
        << "and the photo, a 256-colour bitmap, straight from its stored rows";
    ASSERT_NE(form.Hintergr->Picture()->StoredRows(), nullptr);
    EXPECT_EQ(form.Hintergr->Picture()->Pixels().pixels, DecodeBmp(Resource("wohnzimmer.bmp")).pixels);
}

// One form of the photo per scale, and never a decoded 1x copy beside it:
// at a whole-number scale its stored rows, drawn in squares; at a
// fractional one the scaled copy, the 1x let go of and decoded again, the
// same, when it is needed.
TEST(Pictures, EachScaleKeepsThePhotoInOneForm) {
    for (const double scale : {1.0, 2.0, 3.0, 1.5, 1.25}) {
        Game game(OnScreen{scale});
        game.Click(*game.form().Start);
        const TPicture& photo = game.form().Hintergr->Picture();
        EXPECT_FALSE(photo->HasPixels()) << "at " << scale;
        EXPECT_EQ(photo->Pixels().pixels, DecodeBmp(Resource("wohnzimmer.bmp")).pixels) << "at " << scale;
    }
}

// Scaled from the 1x decoded when first shown, the photo and the candles at
// 2 are what 1 shows, each pixel repeated: the candle stretched to a
// trophy's 25 x 45 as well as the photo stretched over the client area.
TEST(Pictures, AtScaleTwoThePhotoAndTheCandlesAreTheScaleOneScreenDoubled) {
    const auto showTrophies = [](Game& game) {
        game.Click(*game.form().Start);
        game.form().Zufall->SetEnabled(false);
        for (TImage* parcel : {game.form().Kerze, game.form().Kerzea, game.form().Kerzeb}) parcel->SetVisible(false);
        for (int n = 1; n <= 3; ++n) {
            TImage& trophy = *game.form().Trophy(n);
            trophy.SetBounds(60 * n, 200, 25, 45);
            trophy.SetVisible(true);
        }
        game.Settle();
    };
    std::vector<std::uint32_t> one;  // the screen at 1; one game at a time, as the form is one
    {
        Game single;
        showTrophies(single);
        const Surface& canvas = single.form().Canvas();
        ASSERT_EQ(canvas.Width(), 565);
        one.assign(canvas.Row(0), canvas.Row(0) + 565 * 381);
    }
    Game doubled(OnScreen{2.0});
    showTrophies(doubled);
    SaveScreen(doubled, "screen-candles-at-2");
    const Surface& two = doubled.form().Canvas();
    ASSERT_EQ(two.Width(), 1130);
    // Below the counter: photo and candles only.
    for (int y = 100; y < 381; ++y)
        for (int x = 0; x < 565; ++x)
            for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
                ASSERT_EQ(two.At(2 * x + dx, 2 * y + dy), one[static_cast<std::size_t>(y) * 565 + x])
                    << "at " << x << "," << y;
}

TEST(Pictures, ScalingLetsGoOfThe1xPixelsAndAKeptScalingDoesNotDecodeAgain) {
    const TPicture candle = std::make_shared<const Picture>(Picture::Format::Bitmap, Resource("kerzenlicht.bmp"));
    const Size own{candle->Width(), candle->Height()};
    ScaledPictures pictures;
    EXPECT_EQ(&pictures.At(candle, own, DeviceScale(1.0)), &candle->Pixels()) << "at 1 the 1x is the shown form";
    EXPECT_TRUE(candle->HasPixels());

    const Image& first = pictures.At(candle, own, DeviceScale(2.0));
    EXPECT_EQ(first.width, 2 * own.width);
    EXPECT_FALSE(candle->HasPixels()) << "released right after scaling";
    EXPECT_EQ(&pictures.At(candle, own, DeviceScale(2.0)), &first);
    EXPECT_FALSE(candle->HasPixels()) << "a kept scaling needs no 1x";

    const std::vector<Pixel> kept = first.pixels;
    pictures.Clear();
    const Image& stretched = pictures.At(candle, Size{25, 45}, DeviceScale(2.0));  // as a trophy shows it
    EXPECT_EQ(stretched.width, 50);
    EXPECT_FALSE(candle->HasPixels()) << "decoded again for the stretch, and released after it";
    pictures.Clear();
    EXPECT_EQ(pictures.At(candle, own, DeviceScale(2.0)).pixels, kept) << "a scaling from a second decode";

    const TPicture made = MakePicture(DecodeBmp(Resource("kerzenlicht.bmp")));
    pictures.At(made, own, DeviceScale(2.0));
    EXPECT_TRUE(made->HasPixels()) << "pixels the program made cannot be decoded again, so they stay";
}

}  // namespace
