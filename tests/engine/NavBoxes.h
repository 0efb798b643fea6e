#pragma once
// The navigation tests' level pieces: boxes of walkable or obstacle geometry.

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/NavMeshWalkable.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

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
