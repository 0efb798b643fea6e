/*
 * Keeps a registry of scene builders and swaps the active scene for another on request. LoadScene
 * records a name and LoadSceneAsync queues an operation; EndOfFrame later turns one of them into a
 * call to Activate, which destroys the old scene and builds the new one. LoadNow goes to Activate
 * directly. Objects moved into the persistent scene stay out of this swap, since Activate replaces
 * active_ alone.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gw {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>(engine, "DontDestroyOnLoad", -1)) {}

// Left to member destruction, persistent_ would go first, being declared after active_; the resets
// reverse that.
SceneManager::~SceneManager() {
    active_.reset();
    persistent_.reset();
}

// Registering a name again replaces its entry.
void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
    registry_[std::move(name)] = Entry{buildIndex, std::move(builder)};
}

bool SceneManager::Has(const std::string& name) const {
    return registry_.count(name) > 0;
}

// If two names share an index, the first in the map's alphabetical order wins.
std::optional<std::string> SceneManager::NameOf(int buildIndex) const {
    for (const auto& [name, e] : registry_)
        if (e.buildIndex == buildIndex) return name;
    return std::nullopt;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("no scene named '{}'", name);
        return;
    }
    // A later request in the same frame overwrites this one, so the last wins.
    pending_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
    if (auto n = NameOf(buildIndex)) {
        LoadScene(*n);
    } else {
        Log::Error("no scene with build index {}", buildIndex);
    }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!Has(name)) {
        Log::Error("no scene named '{}'", name);
        op->done_ = true;  // nothing will ever load; callers polling isDone move on
        return op;
    }
    async_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (auto n = NameOf(buildIndex)) return LoadSceneAsync(*n);
    Log::Error("no scene with build index {}", buildIndex);
    auto op = std::make_shared<AsyncOperation>();
    op->done_ = true;
    return op;
}

void SceneManager::DontDestroyOnLoad(GameObject& obj) {
    if (obj.transform().parent()) {
        Log::Warning("'{}' must be a root object to survive scene loads", obj.name());
        return;
    }
    if (obj.scene() == persistent_.get() || !obj.scene()) return;
    std::unique_ptr<GameObject> taken = obj.scene()->TakeRoot(&obj);
    // Ownership passes from one scene's roots to the other's; the object itself is not rebuilt.
    if (taken) persistent_->InsertRoot(std::move(taken));
}

void SceneManager::Activate(const std::string& name) {
    auto it = registry_.find(name);
    if (it == registry_.end()) return;
    // The old scene goes first, entirely, then the new one is built and wakes.
    if (active_) {
        // Moving the scene out first leaves activeScene() null while the old objects are
        // destroyed.
        std::unique_ptr<Scene> old = std::move(active_);
        engine_.StructureChanged();
        old.reset();
    }
    active_ = std::make_unique<Scene>(engine_, name, it->second.buildIndex);
    engine_.StructureChanged();
    ++loadCount_;
    Log::Info("scene '{}' loaded", name);
    // active_ is already set here, so a builder that asks for activeScene() gets the new scene.
    active_->Build(it->second.builder);
}

void SceneManager::LoadNow(const std::string& name) {
    if (!Has(name)) {
        Log::Error("no scene named '{}'", name);
        return;
    }
    Activate(name);
}

void SceneManager::EndOfFrame() {
    if (pending_) {
        // Copied out and reset before activating, so a LoadScene call made during the build is
        // kept for the next end of frame.
        const std::string name = std::move(*pending_);
        pending_.reset();
        // A direct load supersedes background loads that have not activated.
        async_.clear();
        Activate(name);
        return;
    }
    if (async_.empty()) return;
    // Background loads finish one at a time, in the order they were asked for.
    std::shared_ptr<AsyncOperation> op = async_.front();
    // The first visit reports 0.5 and returns; the second reaches 0.9 and may activate. A held
    // operation stays at the front and blocks those behind it.
    if (op->framesLoading_++ < 1) {
        op->progress_ = 0.5f;
        return;
    }
    op->progress_ = 0.9f;
    if (!op->allow_) return;
    async_.erase(async_.begin());
    Activate(op->scene_);
    op->progress_ = 1.0f;
    op->done_ = true;
    if (op->completed) op->completed();
}

}  // namespace gw
