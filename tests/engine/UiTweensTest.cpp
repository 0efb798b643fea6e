/*
 * Runs the colour, fade and fill tweens on an image and a text, checking the values on the way and
 * at the end, and what happens when the graphic is destroyed first. Tweens move only as Advance
 * ticks the engine, so the steps set exactly how far each one gets.
 */
#include <gtest/gtest.h>

#include "engine/UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

using namespace gw;
using gw::test::UiWorld;

namespace {

struct TweenWorld : UiWorld {
    // The UiWorld base is built first, so the engine and the loaded scene are ready here.
    TweenWorld() : tweens(engine.ModuleOrCreate<TweenEngine>()) {
        GameObject& c = MakeCanvas("C");
        image = MakeImage(c, "Overlay", {0, 0}, {10, 10}).GetComponent<Image>();
        GameObject& t = scene->CreateObject("Timer", &c.transform());
        text = &t.AddComponent<Text>();
    }
    // Frames of exactly `seconds` each.
    void Advance(float seconds, int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(seconds);
    }
    TweenEngine& tweens;
    Image* image = nullptr;
    Text* text = nullptr;
};

TEST(UiTweens, ImageColourFadesFromWhereItStarts) {
    TweenWorld w;
    w.image->SetColor({0, 0, 0, 1});
    bool done = false;
    ColorTo(w.tweens, *w.image, Color{0, 0, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        done = true;
    });
    w.Advance(0.5f, 1);
    EXPECT_NEAR(w.image->color().a, 0.5f, 1e-4f);
    w.Advance(0.5f, 1);
    EXPECT_EQ(w.image->color(), (Color{0, 0, 0, 0}));
    EXPECT_TRUE(done);
}

TEST(UiTweens, FillClampsAndTextColourAndFade) {
    TweenWorld w;
    w.image->SetFillAmount(0);
    FillTo(w.tweens, *w.image, 1.0f, 1.0f).SetEase(Ease::InOutBack);  // overshoots past 1
    FadeTo(w.tweens, *w.text, 0.0f, 1.0f).SetEase(Ease::Linear);
    // Twelve steps make 1.2 seconds, past the one-second tweens even with rounding in the sum.
    w.Advance(0.1f, 12);
    EXPECT_EQ(w.image->fillAmount(), 1);
    EXPECT_EQ(w.text->color(), (Color{1, 1, 1, 0}));

    ColorTo(w.tweens, *w.text, Color{1, 0, 0, 1}, 0.5f);
    w.Advance(0.25f, 4);
    EXPECT_EQ(w.text->color(), (Color{1, 0, 0, 1}));
}

TEST(UiTweens, DieWithTheGraphic) {
    TweenWorld w;
    bool completed = false;
    Tween t = FillTo(w.tweens, *w.image, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    w.Advance(0.1f, 2);
    w.engine.Destroy(&w.image->gameObject());
    // These 2 seconds outlast the 0.8 left, so a surviving tween would have completed.
    w.Advance(0.5f, 4);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
}

}  // namespace
