/*
 * Plays scripted touches and mouse presses through whole engine frames and checks which element
 * each pointer hits, which handlers are called and in what order. The recorders on two overlapping
 * elements append to one shared log, so comparing it with a list of strings proves receiver and
 * order at once. Phases within a test clear the log and use a new pointer id or finish the old
 * press, as a press still held would carry over. Touches set one by one are seen together at the
 * next frame, while the helpers with Frame in their name run that frame themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"

using namespace gw;
using gw::test::UiWorld;

namespace {

// Writes every pointer event it receives as "<object>:<event>(<pointer id>)".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    GW_COMPONENT(Recorder, Component);

  public:
    // The log is borrowed, so several recorders can write to one vector in the order they are
    // called.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
    void OnDrag(const PointerEventData& e) override {
        Note("drag", e);
        // Kept as a copy, so a test can look at the position and delta after the frame that
        // delivered them.
        lastDrag = e;
    }
    void OnEndDrag(const PointerEventData& e) override { Note("end", e); }
    PointerEventData lastDrag;

  private:
    void Note(const char* what, const PointerEventData& e) {
        // The first drag of finger 0 on Back reads "Back:begin(0)"; the mouse gives "(-1)".
        log_->push_back(name() + ":" + what + "(" + std::to_string(e.pointerId) + ")");
    }
    std::vector<std::string>* log_;
};

// Two canvases: a full-screen "Back" on order 0, and on order 5 a "Front" square over the
// middle of the screen.
struct Layers : UiWorld {
    // Front covers x 540 to 740 and y 260 to 460, so (640, 360) lies on both squares and (100,
    // 100) on Back alone. The tests rely on these two points.
    Layers() {
        GameObject& low = MakeCanvas("Low", 0);
        GameObject& high = MakeCanvas("High", 5);
        back = &MakeImage(low, "Back", {0, 0}, {1280, 720});
        front = &MakeImage(high, "Front", {540, 260}, {200, 200});
        back->AddComponent<Recorder>(&log);
        front->AddComponent<Recorder>(&log);
        Frame();
    }
    std::vector<std::string> log;
    GameObject* back = nullptr;
    GameObject* front = nullptr;
};

TEST(EventSystem, TopmostIsTheHighestSortingOrderThenTheLastInHierarchy) {
    Layers w;
    EXPECT_EQ(w.events.ElementAt({640, 360}), w.front);
    EXPECT_EQ(w.events.ElementAt({100, 100}), w.back);
    // Five pixels left of the full-screen Back there is nothing to hit, which gives null rather
    // than the nearest element.
    EXPECT_EQ(w.events.ElementAt({-5, 100}), nullptr);
    // The full list runs from the topmost hit downwards, so its first entry agrees with ElementAt.
    const auto all = w.events.RaycastAll({640, 360});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0]->gameObject(), w.front);
    EXPECT_EQ(&all[1]->gameObject(), w.back);

    // A lower canvas built later still draws below.
    GameObject& late = w.MakeCanvas("Late", -1);
    w.MakeImage(late, "Under", {0, 0}, {1280, 720});
    EXPECT_EQ(w.events.ElementAt({100, 100}), w.back);
    // In one canvas the later sibling is on top.
    GameObject& cover = w.MakeImage(*w.scene->Find("Low"), "Cover", {0, 0}, {200, 200});
    EXPECT_EQ(w.events.ElementAt({100, 100}), &cover);

    // A nested canvas draws with its parent unless it overrides the sorting.
    GameObject& nested = w.scene->CreateObject("Nested", &w.scene->Find("Low")->transform());
    nested.AddComponent<Canvas>().SetSortingOrder(10);
    nested.GetComponent<RectTransform>()->StretchToParent();
    GameObject& pop = w.MakeImage(nested, "Pop", {600, 300}, {100, 100});
    // The order of 10 has no effect yet: without the override Pop is drawn with Low at order 0,
    // under Front at 5.
    EXPECT_EQ(w.events.ElementAt({640, 360}), w.front);
    nested.GetComponent<Canvas>()->SetOverrideSorting(true);
    EXPECT_EQ(w.events.ElementAt({640, 360}), &pop);
    // Sorting orders are read anew at every lookup, though the objects stay as they are.
    nested.GetComponent<Canvas>()->SetSortingOrder(-10);
    // At -10 the nested canvas falls behind its own parent as well, so Front at 5 is the topmost
    // again.
    EXPECT_EQ(w.events.ElementAt({640, 360}), w.front);
    w.scene->Find("High")->GetComponent<Canvas>()->SetSortingOrder(-20);
    // High at -20 is now the lowest of the canvases, and Pop at -10 and Under at -1 are also below
    // Low at 0, which leaves Back on top.
    EXPECT_EQ(w.events.ElementAt({640, 360}), w.back);
}

// Switches off one thing at a time and turns it on again before the next, so each lookup that
// falls through to Back has a single cause. Only the canvas at the end stays off.
TEST(EventSystem, PassesThroughWhatCannotBeHit) {
    Layers w;
    Image& front = *w.front->GetComponent<Image>();
    const Vec2 mid{640, 360};
    front.SetColor({1, 1, 1, 0});  // invisible still catches
    EXPECT_EQ(w.events.ElementAt(mid), w.front);
    front.SetRaycastTarget(false);
    EXPECT_EQ(w.events.ElementAt(mid), w.back);
    front.SetRaycastTarget(true);
    front.SetEnabled(false);
    EXPECT_EQ(w.events.ElementAt(mid), w.back);
    front.SetEnabled(true);
    w.front->SetActive(false);
    EXPECT_EQ(w.events.ElementAt(mid), w.back);
    w.front->SetActive(true);
    w.scene->Find("High")->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(w.events.ElementAt(mid), w.back);
}

TEST(EventSystem, ClickNeedsDownAndUpOnTheSameElement) {
    Layers w;
    w.TouchFrame(0, {640, 360}, TouchPhase::Began);
    w.TouchFrame(0, {640, 360}, TouchPhase::Ended);
    EXPECT_EQ(w.log, (std::vector<std::string>{"Front:down(0)", "Front:up(0)", "Front:click(0)"}));

    // Down on Front, up over Back: Front is let go, nobody is clicked.
    w.log.clear();
    w.front->GetComponent<Recorder>()->SetEnabled(false);  // keep drags out of this case
    // With the recorder off, the button is what takes the press on Front, and the log can only
    // fill up if Back is called by mistake.
    w.front->AddComponent<Button>();
    int clicks = 0;
    w.front->GetComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    w.TouchFrame(1, {640, 360}, TouchPhase::Began);
    w.TouchFrame(1, {100, 100}, TouchPhase::Moved);
    w.TouchFrame(1, {100, 100}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 0);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(w.log.empty()) << w.log.front();

    // Down on Back, up on Front: no click either.
    w.TouchFrame(2, {100, 100}, TouchPhase::Began);
    w.TouchFrame(2, {640, 360}, TouchPhase::Moved);
    w.TouchFrame(2, {640, 360}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 0);
    // The drag started on Back and stays with it, so Back gets the end although the finger is
    // lifted over Front.
    EXPECT_EQ(w.log.back(), "Back:end(2)");
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "Back:click(2)"), 0);

    w.TouchFrame(3, {640, 360}, TouchPhase::Began);
    // The finger slips by about 5 px but is still on Front, so this counts as a click.
    w.TouchFrame(3, {645, 362}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, PointerIdsKeepFingersApart) {
    Layers w;
    // Both fingers go down before a single frame runs, so one pass has to handle them separately.
    w.SetTouch(4, {640, 360}, TouchPhase::Began);
    w.SetTouch(7, {100, 100}, TouchPhase::Began);
    w.Frame();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Front:down(4)", "Back:down(7)"}));
    ASSERT_NE(w.events.FindPointer(7), nullptr);
    EXPECT_EQ(w.events.FindPointer(7)->pointerPress.get(), w.back);

    w.log.clear();
    w.SetTouch(4, {640, 360}, TouchPhase::Stationary);
    w.SetTouch(7, {100, 100}, TouchPhase::Ended);
    w.Frame();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Back:up(7)", "Back:click(7)"}));
    // Finger 4 is still down; lifting finger 7 must release only its own press.
    EXPECT_EQ(w.events.pressedPointerCount(), 1);

    // A finger that vanishes without ending is let go, not clicked.
    w.log.clear();
    // The list of touches becomes empty without an Ended phase, as when the system takes a touch
    // away.
    w.engine.input().SetTouches({});
    w.Frame();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Front:up(4)"}));
    EXPECT_EQ(w.events.pressedPointerCount(), 0);
}

TEST(EventSystem, MouseIsPointerMinusOneAndWaitsWhileTouchesAreDown) {
    Layers w;
    w.MouseFrame({100, 100}, true);
    w.MouseFrame({100, 100}, false);
    EXPECT_EQ(w.log, (std::vector<std::string>{"Back:down(-1)", "Back:up(-1)", "Back:click(-1)"}));

    // Pressed and released between two frames still clicks.
    w.log.clear();
    w.engine.input().SetMousePosition({640, 360});
    w.engine.input().SetMouseButton(0, true);
    // The button is already up again when the frame runs, so the press has to be remembered
    // between frames instead of being read from the button's current state.
    w.engine.input().SetMouseButton(0, false);
    w.Frame();
    EXPECT_EQ(w.log,
              (std::vector<std::string>{"Front:down(-1)", "Front:up(-1)", "Front:click(-1)"}));

    w.log.clear();
    w.SetTouch(0, {640, 360}, TouchPhase::Began);
    // Touch and mouse press arrive in the same frame over different elements; only the touch may
    // be reported.
    w.MouseFrame({100, 100}, true);
    EXPECT_EQ(w.log, (std::vector<std::string>{"Front:down(0)"}));
}

TEST(EventSystem, DragBeginsPastTheThresholdAndCarriesTheEventData) {
    Layers w;
    w.TouchFrame(0, {100, 100}, TouchPhase::Began);
    w.TouchFrame(0, {105, 100}, TouchPhase::Moved);  // below 10 px
    EXPECT_EQ(w.log, (std::vector<std::string>{"Back:down(0)"}));
    // Now 12 px from the press point, past the threshold: the begin and the first drag come in
    // this same frame, and the next move adds only a drag.
    w.TouchFrame(0, {112, 100}, TouchPhase::Moved);
    w.TouchFrame(0, {112, 90}, TouchPhase::Moved);
    // Dragging the pressed element itself does not let it go.
    EXPECT_EQ(w.log, (std::vector<std::string>{"Back:down(0)", "Back:begin(0)", "Back:drag(0)",
                                               "Back:drag(0)"}));
    const PointerEventData& e = w.back->GetComponent<Recorder>()->lastDrag;
    EXPECT_EQ(e.position, Vec2(112, 90));
    // The delta is counted from the previous frame, (112, 100) to (112, 90), while the press
    // position stays where the finger went down.
    EXPECT_EQ(e.delta, Vec2(0, -10));
    EXPECT_EQ(e.pressPosition, Vec2(100, 100));
    EXPECT_TRUE(e.dragging);
    w.log.clear();
    w.TouchFrame(0, {112, 90}, TouchPhase::Ended);
    // The release comes before the click and the end of the drag comes last. Having dragged does
    // not cancel the click, as the finger is lifted over the element it pressed.
    EXPECT_EQ(w.log, (std::vector<std::string>{"Back:up(0)", "Back:click(0)", "Back:end(0)"}));
}

TEST(EventSystem, ButtonsRouteThroughLabelsAndBlockWhenNotInteractable) {
    Layers w;
    Button& b = w.front->AddComponent<Button>();
    w.front->GetComponent<Recorder>()->SetEnabled(false);
    int clicks = 0;
    b.onClick().AddListener([&] { ++clicks; });
    // A label over the button that catches pointers passes them up to the button.
    GameObject& label = w.scene->CreateObject("Label", &w.front->transform());
    label.AddComponent<Text>().SetRaycastTarget(true);
    label.GetComponent<RectTransform>()->StretchToParent();
    // The hit is the label itself; the press reaches the button only because the search for a
    // handler climbs to the parent.
    EXPECT_EQ(w.events.ElementAt({640, 360}), &label);
    w.TouchFrame(0, {640, 360}, TouchPhase::Began);
    w.TouchFrame(0, {640, 360}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);

    w.log.clear();
    b.SetInteractable(false);
    w.TouchFrame(0, {640, 360}, TouchPhase::Began);
    w.TouchFrame(0, {640, 360}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    // A button that is not interactable still takes the press. If it let it through, Back's
    // recorder would have logged it.
    EXPECT_TRUE(w.log.empty()) << "the element below must not be pressed";
    // Click reports whether it fired, and a refused call does not reach the listeners.
    EXPECT_FALSE(b.Click());

    b.SetInteractable(true);
    w.front->SetActive(false);
    EXPECT_FALSE(b.Click());
    w.front->SetActive(true);
    EXPECT_TRUE(b.Click());
    // One click from the touch and one from the last call; the two refused calls added nothing.
    EXPECT_EQ(clicks, 2);
}

TEST(EventSystem, DisabledHandlersAndDeactivationMidPress) {
    Layers w;
    // A disabled handler: the event goes further up, here to nobody.
    w.front->GetComponent<Recorder>()->SetEnabled(false);
    w.TouchFrame(0, {640, 360}, TouchPhase::Began);
    w.TouchFrame(0, {640, 360}, TouchPhase::Ended);
    // The search climbs through parents only, so Back on the other canvas gets nothing although it
    // lies under the finger.
    EXPECT_TRUE(w.log.empty());

    // Deactivated while held: no events reach it, the pointer is still released cleanly.
    w.front->GetComponent<Recorder>()->SetEnabled(true);
    w.TouchFrame(1, {640, 360}, TouchPhase::Began);
    w.front->SetActive(false);
    w.TouchFrame(1, {640, 360}, TouchPhase::Ended);
    EXPECT_EQ(w.log, (std::vector<std::string>{"Front:down(1)"}));
    EXPECT_EQ(w.events.pressedPointerCount(), 0);

    // Destroyed while held.
    w.log.clear();
    w.TouchFrame(2, {100, 100}, TouchPhase::Began);
    // The plain pointer w.back must not be used after this, so the last case works with Front.
    w.engine.Destroy(w.back);
    w.Frame();
    w.TouchFrame(2, {150, 100}, TouchPhase::Moved);
    w.TouchFrame(2, {150, 100}, TouchPhase::Ended);
    // The move of 50 px would have begun a drag, but its receiver is gone, so the log ends with
    // the press.
    EXPECT_EQ(w.log, (std::vector<std::string>{"Back:down(2)"}));

    // Switched off: held pointers are let go without clicks.
    w.front->SetActive(true);
    w.log.clear();
    w.TouchFrame(3, {640, 360}, TouchPhase::Began);
    w.events.SetEnabled(false);
    w.TouchFrame(3, {640, 360}, TouchPhase::Ended);
    // The up comes from switching off the event system; the finger's own end afterwards adds
    // neither a second up nor a click.
    EXPECT_EQ(w.log, (std::vector<std::string>{"Front:down(3)", "Front:up(3)"}));
}

}  // namespace
