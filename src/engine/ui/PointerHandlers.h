#pragma once
// Interfaces through which UI components receive pointer events. A component implements the
// ones it needs next to its Component base:
//
//     class Pad : public Component, public IPointerDownHandler, public IPointerUpHandler { ... };
//
// An event goes to the first object, from the element under the pointer up through its parents,
// with an active and enabled component implementing the interface, and then to every such
// component of that object. So a label on a button passes its press to the button.

#include "engine/ui/PointerEventData.h"

namespace gw {

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// Down and up on the same element, without a drag taking the pointer elsewhere in between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// Right after the press, before any drag: the handler may clear `useDragThreshold`.
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

// Every frame in which a dragging pointer moved.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace gw
