#include "engine/ui/EventSystem.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <set>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace gw {

namespace {

// The active and enabled components of `go` implementing I, taken before any is called so that a
// handler that adds or removes components does not disturb the delivery.
template <class I>
std::vector<Ref<Component>> HandlersOn(const GameObject& go) {
    std::vector<Ref<Component>> out;
    for (const auto& c : go.components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) out.emplace_back(c.get());
    return out;
}

// The first object from `from` upwards with a handler for I.
template <class I>
GameObject* EventHandler(GameObject* from) {
    for (GameObject* go = from; go;) {
        if (!HandlersOn<I>(*go).empty()) return go;
        Transform* p = go->transform().parent();
        go = p ? &p->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls `fn` on each handler for I of `go`; whether there was one.
template <class I, class F>
bool Execute(GameObject* go, F&& fn) {
    if (!go) return false;
    const std::vector<Ref<Component>> handlers = HandlersOn<I>(*go);
    for (const auto& h : handlers) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;  // an earlier handler switched it off
        fn(*dynamic_cast<I*>(c));
    }
    return !handlers.empty();
}

}  // namespace

void EventSystem::SetEnabled(bool e) {
    // The held pointers are let go at the next routing pass, never from inside a handler.
    enabled_ = e;
}

void EventSystem::BeforeUpdate(float /*dt*/) {
    drawListValid_ = false;
    inPass_ = true;
    if (!enabled_)
        ReleaseAll();
    else {
        ProcessTouches();
        ProcessMouse();
    }
    inPass_ = false;
    drawListValid_ = false;
    drawList_.clear();
}

const std::vector<Graphic*>& EventSystem::DrawList() const {
    if (!inPass_ || !drawListValid_) {
        if (!engine_.StructureUnchanged(candidatesStamp_)) {
            candidates_ = Canvas::DrawCandidates(engine_);
            candidatesStamp_ = engine_.structureStamp();
        }
        drawList_ = Canvas::InDrawOrder(candidates_);
        drawListValid_ = inPass_;
    }
    return drawList_;
}

void EventSystem::ProcessTouches() {
    const Input& in = engine_.input();
    std::set<int> seen;
    // Copied: handlers may inject input (bots, tests driving the UI from callbacks).
    const std::vector<Touch> touches = in.touches();
    for (const Touch& t : touches) {
        const int id = t.fingerId;
        if (id < 0) continue;  // -1 is the mouse's
        if (!seen.insert(id).second) continue;
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        auto it = pointers_.find(id);
        // A finger id reused for a new touch ends the old one first.
        if (it != pointers_.end() && t.phase == TouchPhase::Began) {
            Release(id, false);
            it = pointers_.end();
        }
        if (it == pointers_.end()) {
            // A cancelled touch never seen down is nothing; an ended one was a quick tap.
            if (t.phase == TouchPhase::Canceled) continue;
            Press(id, t.position);
        } else {
            Move(it->second, t.position);
        }
        if (ended) Release(id, t.phase == TouchPhase::Ended);
    }
    // Fingers that vanished from the list without ending are let go without a click.
    std::vector<int> lost;
    for (const auto& [id, p] : pointers_)
        if (id >= 0 && !seen.contains(id)) lost.push_back(id);
    for (int id : lost) Release(id, false);
}

void EventSystem::ProcessMouse() {
    const Input& in = engine_.input();
    if (in.touchCount() > 0) return;
    const int id = PointerEventData::kMousePointerId;
    const Vec2 pos = in.mousePosition();
    const bool down = in.GetMouseButtonDown(0);
    const bool held = in.GetMouseButton(0);
    auto it = pointers_.find(id);
    if (it != pointers_.end()) {
        Move(it->second, pos);
        // Released and pressed again between two frames: that was a whole click.
        if (down) Release(id, true);
    }
    if ((down || held) && !pointers_.contains(id)) Press(id, pos);
    if (!held && pointers_.contains(id)) Release(id, true);
}

void EventSystem::Press(int pointerId, Vec2 position) {
    PointerEventData& p = pointers_[pointerId];
    p = PointerEventData{};
    p.pointerId = pointerId;
    p.position = position;
    p.pressPosition = position;
    p.eligibleForClick = true;
    GameObject* hit = ElementAt(position);
    p.pointerCurrent = hit;
    p.rawPointerPress = hit;

    GameObject* pressed = EventHandler<IPointerDownHandler>(hit);
    if (pressed) {
        const PointerEventData snapshot = p;
        Execute<IPointerDownHandler>(pressed,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(snapshot); });
    } else {
        // Nothing takes the press itself; a click handler above still makes it a click.
        pressed = EventHandler<IPointerClickHandler>(hit);
    }
    p.pointerPress = pressed;

    if (GameObject* drag = EventHandler<IDragHandler>(hit)) {
        p.pointerDrag = drag;
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
    }
}

void EventSystem::Move(PointerEventData& p, Vec2 position) {
    p.delta = position - p.position;
    p.position = position;
    p.pointerCurrent = ElementAt(position);
    GameObject* drag = p.pointerDrag.get();
    if (!drag || !p.IsPointerMoving()) return;

    if (!p.dragging) {
        const Vec2 moved = p.position - p.pressPosition;
        const bool far = glm::dot(moved, moved) >= dragThreshold_ * dragThreshold_;
        if (p.useDragThreshold && !far) return;
        p.dragging = true;
        const PointerEventData snapshot = p;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(snapshot); });
    }
    // A drag that is not the pressed element's own takes the pointer away from it: the pressed
    // element is let go and will not be clicked.
    if (GameObject* pressed = p.pointerPress.get(); pressed && pressed != drag) {
        const PointerEventData snapshot = p;
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(snapshot); });
        p.eligibleForClick = false;
        p.pointerPress.reset();
        p.rawPointerPress.reset();
    }
    const PointerEventData snapshot = p;
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(snapshot); });
}

void EventSystem::Release(int pointerId, bool allowClick) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // Taken out first: the handlers below may press or release other pointers' elements.
    PointerEventData p = it->second;
    pointers_.erase(it);
    p.pointerCurrent = ElementAt(p.position);

    GameObject* pressed = p.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickHandler = EventHandler<IPointerClickHandler>(p.pointerCurrent.get());
    if (allowClick && p.eligibleForClick && pressed && pressed == clickHandler)
        Execute<IPointerClickHandler>(pressed,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    if (p.dragging)
        Execute<IEndDragHandler>(p.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
}

void EventSystem::ReleaseAll() {
    while (!pointers_.empty()) Release(pointers_.begin()->first, false);
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screenPoint) const {
    const std::vector<Graphic*>& drawn = DrawList();
    std::vector<Graphic*> hits;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if ((*it)->Raycast(screenPoint)) hits.push_back(*it);
    return hits;
}

GameObject* EventSystem::ElementAt(Vec2 screenPoint) const {
    const std::vector<Graphic*>& drawn = DrawList();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if ((*it)->Raycast(screenPoint)) return &(*it)->gameObject();
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (const PointerEventData* p = FindPointer(pointerId)) return p->pointerCurrent.get();
    if (pointerId != PointerEventData::kMousePointerId) return false;
    return ElementAt(engine_.input().mousePosition()) != nullptr;
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

}  // namespace gw
