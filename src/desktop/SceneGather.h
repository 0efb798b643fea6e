#pragma once
// Reads the engine's world into a FrameSnapshot: the shapes of active objects with their
// highlights, the main camera's view (where the camera brain put it), the lights and the
// camera's filter look. Without a main camera the view is the renderer's default.

#include "desktop/FrameSnapshot.h"

namespace gw {
class Engine;
class GameObject;
class MeshShape;
}  // namespace gw

namespace gw::desktop {

class ModelLibrary;

struct GatherOptions {
    // The debug view (F3): trigger volumes are drawn, translucent, in their role's colour.
    bool showTriggers = false;
    // The models objects are drawn with (desktop/ModelLibrary.h); an object no rule gives a
    // model, or every object without a library, is drawn as its plain shape.
    const ModelLibrary* models = nullptr;
};

struct ObjectFacts;

// What the model rules read of an object and its shape (name, parent, tag, role, the
// interactable's kind and numbers). The views point into the object, which must outlive them.
ObjectFacts FactsOf(const GameObject& obj, const MeshShape& shape);

FrameSnapshot GatherFrame(Engine& engine, const GatherOptions& options);

}  // namespace gw::desktop
