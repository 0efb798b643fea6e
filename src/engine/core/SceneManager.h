#pragma once
// Scenes by name and build index, loading and background loading with held activation.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gw {

class Engine;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

// A background load. Progress rises to 0.9 and holds there while activation is not allowed;
// nothing of the scene exists until it activates.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allow_; }
    // Allowing activation (once or many times) lets the load finish at the end of a frame.
    void SetAllowSceneActivation(bool allow) { allow_ = allow; }
    // Called once the scene has activated.
    std::function<void()> completed;
    const std::string& sceneName() const { return scene_; }

  private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool allow_ = true;
    bool done_ = false;
    int framesLoading_ = 0;
};

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(std::string name, int buildIndex, SceneBuilder builder);
    bool Has(const std::string& name) const;
    std::optional<std::string> NameOf(int buildIndex) const;

    // Loads a scene at the end of the current frame (at once when no frame runs). Unknown names
    // are logged and ignored.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // Starts a background load; activation is allowed by default.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // The scene that runs now (null before the first load).
    Scene* activeScene() const { return active_.get(); }
    // Objects that survive scene loads live here.
    Scene& persistentScene() const { return *persistent_; }
    // Makes a root object survive scene loads.
    void DontDestroyOnLoad(class GameObject& obj);

    // Engine side: advances background loads and performs pending loads (end of frame).
    void EndOfFrame();
    // Loads now (outside a frame: boot, tests).
    void LoadNow(const std::string& name);
    int loadCount() const { return loadCount_; }

  private:
    struct Entry {
        int buildIndex;
        SceneBuilder builder;
    };
    void Activate(const std::string& name);

    Engine& engine_;
    std::map<std::string, Entry> registry_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<std::string> pending_;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
    int loadCount_ = 0;
};

}  // namespace gw
