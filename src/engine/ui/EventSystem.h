#pragma once
// Pointer routing for the UI. Once a frame, just before Update, it reads the frame's input (the
// mouse's primary button and every touch) and delivers press, release, click and drag events to
// the UI elements under the pointers (see PointerHandlers.h).
//
// - Each pointer has an id: -1 for the mouse, the finger id for a touch. While any touch is on
//   the screen the mouse is not read, so a touch screen that also reports a mouse does not press
//   twice.
// - A pointer reaches the topmost raycast-target graphic under it: the highest canvas sorting
//   order, then the latest in hierarchy order. Inactive objects, disabled graphics and graphics
//   with raycastTarget off are passed through.
// - A click needs the press and the release on the same handler; a drag that begins on another
//   handler than the pressed one cancels the click.
// - A drag begins once the pointer has moved `dragThreshold` pixels from where it went down
//   (unless the drag handler asked otherwise) and then gets every frame's movement.
//
// Create it once per engine: `engine.ModuleOrCreate<EventSystem>()` (the runner, the desktop
// game and the UI tests do).

#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"

namespace gw {

class Graphic;

class EventSystem : public EngineModule {
  public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    void BeforeUpdate(float dt) override;

    // Pixels a pointer moves before a drag begins (10 by default; negative taken as 0).
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float px) { dragThreshold_ = px < 0 ? 0 : px; }
    // While false no events are delivered; pointers held are let go (without clicks) at the next
    // frame.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);

    // Every raycast target under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;
    // The object of the topmost raycast target under a screen point, or null.
    GameObject* ElementAt(Vec2 screenPoint) const;
    // Whether the pointer is over a UI element: a held pointer by id, or the mouse's position.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMousePointerId) const;

    // The state of a held pointer, or null when that pointer is up.
    const PointerEventData* FindPointer(int pointerId) const;
    int pressedPointerCount() const { return static_cast<int>(pointers_.size()); }

  private:
    // The draw list, ordered once per routing pass: nothing is destroyed inside the pass, and
    // an element a handler switches off is skipped by its own raycast test. Its candidates are
    // gathered from the scenes only when their structure has changed.
    const std::vector<Graphic*>& DrawList() const;
    void ProcessTouches();
    void ProcessMouse();
    void Press(int pointerId, Vec2 position);
    void Move(PointerEventData& p, Vec2 position);
    void Release(int pointerId, bool allowClick);
    void ReleaseAll();

    Engine& engine_;
    float dragThreshold_ = 10;
    bool enabled_ = true;
    std::map<int, PointerEventData> pointers_;
    mutable std::vector<DrawCandidate> candidates_;
    mutable StructureStamp candidatesStamp_;
    mutable std::vector<Graphic*> drawList_;
    mutable bool drawListValid_ = false;
    bool inPass_ = false;
};

}  // namespace gw
