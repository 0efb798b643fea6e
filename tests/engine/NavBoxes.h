#pragma once
// The navigation tests' level pieces: boxes of walkable or obstacle geometry.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshWalkable.h"

namespace gw::test {

// A box of navigation geometry of `size` centred at `center`.
inline GameObject& Box(Scene& s, const std::string& name, Vec3 center, Vec3 size,
                       bool walkable = true) {
    GameObject& o = s.CreateObject(name);
    o.transform().SetPosition(center);
    o.AddComponent<NavMeshWalkable>(walkable).SetSize(size);
    return o;
}

}  // namespace gw::test
