/*
 * Drives an event type and two controls through their public calls: how listeners come and go,
 * then how a slider and a toggle react to code and to touch. Each control test builds a canvas and
 * an image in its own UiWorld and records in a vector what onValueChanged reports. Touches act
 * only as frames are run, so a press is a Began frame followed by Moved or Ended frames of the
 * same finger.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"

using namespace gw;
using gw::test::UiWorld;

namespace {

TEST(UiEvent, ListenersCanBeRemovedAndLapseWithTheirOwner) {
    UiEvent<int> ev;
    std::vector<std::string> log;
    const auto a = ev.AddListener([&](int v) { log.push_back("a" + std::to_string(v)); });
    ev.AddListener([&](int v) { log.push_back("b" + std::to_string(v)); });
    // An empty listener is refused with id 0, and the Invoke below runs as if it had not been
    // passed.
    EXPECT_EQ(ev.AddListener(nullptr), 0u);
    ev.Invoke(1);
    EXPECT_TRUE(ev.RemoveListener(a));
    EXPECT_FALSE(ev.RemoveListener(a));
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));

    auto owner = GameObject::Create("Owner");
    log.clear();
    ev.RemoveAllListeners();
    ev.AddListener([&](int) { log.push_back("owned"); }, *owner);
    ev.Invoke(3);
    // Destroying the owner drops its listener at once: the count is 0 before another Invoke.
    owner.reset();
    EXPECT_EQ(ev.listenerCount(), 0);
    ev.Invoke(4);
    EXPECT_EQ(log, (std::vector<std::string>{"owned"}));
}

TEST(UiEvent, ListenersChangingTheListWhileRaised) {
    UiEvent<> ev;
    std::vector<std::string> log;
    // Captured by reference, so the first listener reads the real id stored here before Invoke.
    UiEvent<>::ListenerId second = 0;
    ev.AddListener([&] {
        log.push_back("first");
        // The removal counts within the running Invoke, while the listener added next waits for a
        // later one.
        ev.RemoveListener(second);
        ev.AddListener([&] { log.push_back("added"); });
    });
    second = ev.AddListener([&] { log.push_back("second"); });
    ev.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    ev.RemoveAllListeners();
    ev.AddListener([&] {
        log.push_back("clears");
        ev.RemoveAllListeners();
    });
    ev.AddListener([&] { log.push_back("never"); });
    ev.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"clears"}));
}

TEST(Slider, ClampsNotifiesAndFollowsThePointer) {
    UiWorld w;
    GameObject& c = w.MakeCanvas("C");
    GameObject& go = w.MakeImage(c, "Volume", {100, 100}, {200, 20});
    Slider& s = go.AddComponent<Slider>();
    GameObject& fill = w.scene->CreateObject("Fill", &go.transform());
    s.SetFillRect(&fill.AddComponent<RectTransform>());
    std::vector<float> seen;
    s.onValueChanged().AddListener([&](float v) { seen.push_back(v); });

    s.SetValue(2);
    EXPECT_EQ(s.value(), 1);
    s.SetValue(1);  // unchanged: no notification
    s.SetValueWithoutNotify(0.25f);
    EXPECT_EQ(seen, (std::vector<float>{1}));
    // The fill's right anchor follows the value even when listeners are not told.
    EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax().x, 0.25f);
    s.SetValue(NAN);
    EXPECT_EQ(s.value(), 0.25f);

    // The slider spans x 100 to 300, so 150 gives (150 - 100) / 200 = 0.25.
    w.TouchFrame(0, {150, 110}, TouchPhase::Began);  // a quarter along
    EXPECT_NEAR(s.value(), 0.25f, 1e-5f);
    w.TouchFrame(0, {250, 110}, TouchPhase::Moved);
    EXPECT_NEAR(s.value(), 0.75f, 1e-5f);
    w.TouchFrame(0, {900, 110}, TouchPhase::Moved);  // past the end
    EXPECT_EQ(s.value(), 1);
    w.TouchFrame(0, {900, 110}, TouchPhase::Ended);

    s.SetRange(0, 10);
    s.SetWholeNumbers(true);
    // 0.46 of the range 0 to 10 is 4.6, rounded to 5.
    s.SetNormalizedValue(0.46f);
    EXPECT_EQ(s.value(), 5);
    s.SetInteractable(false);
    w.TouchFrame(1, {100, 110}, TouchPhase::Began);
    EXPECT_EQ(s.value(), 5);
}

TEST(Toggle, FlipsOnClickAndShowsItsCheckmark) {
    UiWorld w;
    GameObject& c = w.MakeCanvas("C");
    GameObject& go = w.MakeImage(c, "Music", {0, 0}, {50, 50});
    Toggle& t = go.AddComponent<Toggle>();
    GameObject& check = w.MakeImage(go, "Check", {0, 0}, {50, 50});
    Image* mark = check.GetComponent<Image>();
    ASSERT_NE(mark, nullptr);
    // The mark covers the whole toggle, so it is kept out of the raycast and the touches land on
    // the toggle's own image.
    mark->SetRaycastTarget(false);
    t.SetGraphic(mark);
    std::vector<bool> seen;
    t.onValueChanged().AddListener([&](bool on) { seen.push_back(on); });

    w.TouchFrame(0, {25, 25}, TouchPhase::Began);
    w.TouchFrame(0, {25, 25}, TouchPhase::Ended);
    // The toggle starts on, so the first press turns it off.
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(mark->enabled());
    EXPECT_TRUE(t.Click());
    EXPECT_TRUE(mark->enabled());
    t.SetInteractable(false);
    EXPECT_FALSE(t.Click());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
