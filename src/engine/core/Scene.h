#pragma once
// A loaded scene: its root objects and the engine it runs in. Scenes are built by code (the
// builders registered with the SceneManager); building happens with waking held back, so that
// every object of the scene exists before the first Awake runs.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class Engine;

class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }

    // Adds a detached object at the root (or under `parent`) and wakes it unless the scene is
    // still being built.
    GameObject& Add(std::unique_ptr<GameObject> obj, Transform* parent = nullptr);
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // The first object named so (active ones first), searching depth first.
    GameObject* Find(std::string_view name) const;
    // A path "Root/Child/Grandchild" from a root object.
    GameObject* FindPath(std::string_view path) const;
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;

    bool building() const { return building_; }

  private:
    friend class SceneManager;
    friend class Engine;
    friend class Transform;
    friend class GameObject;

    // Builds the scene: calls `builder` with waking held, then wakes every object.
    void Build(const std::function<void(Scene&)>& builder);
    void DestroyAll();
    std::unique_ptr<GameObject> TakeRoot(GameObject* obj);
    void InsertRoot(std::unique_ptr<GameObject> obj);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    bool building_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace gw
