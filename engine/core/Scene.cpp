/*
 * Owns the root objects of scenes and swaps one active scene for another, beside a second scene
 * whose objects outlive the swaps. Load only notes a name; ApplyPendingLoad later hands it to
 * Replace, which builds the new scene first and gives up the old one only when that worked.
 * Destroyed roots are first marked dead and stay in the list until CollectDestroyed or DestroyAll
 * frees them, so code that walks the roots has to expect dead ones.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

Scene::~Scene() {
    DestroyAll();
}

// The reference stays good while roots_ grows, because each object has its own allocation and the
// vector moves only the pointers.
SceneObject& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<SceneObject>(std::move(name), this);
    SceneObject& ref = *object;
    roots_.push_back(std::move(object));
    return ref;
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_) {
        if (r->IsAlive())
            out.push_back(r.get());
    }
    return out;
}

SceneObject* Scene::Find(std::string_view name) const {
    const SceneObject* found = nullptr;
    for (auto& root : roots_) {
        // The lambda cannot end the walk, so the !found test is what keeps the first match.
        root->VisitDepthFirst(false, [&](const SceneObject& o) {
            if (!found && o.Name() == name)
                found = &o;
        });
        if (found)
            break;
    }
    return const_cast<SceneObject*>(found);
}

// "Canvas/Panel/Button" splits into the root name "Canvas" and the rest "Panel/Button" for
// FindChild. When several roots share the name, a root without the rest is passed over and the
// next is tried. Inactive objects are found too.
SceneObject* Scene::FindPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& root : roots_) {
        if (!root->IsAlive() || root->Name() != head)
            continue;
        if (slash == std::string_view::npos)
            return root.get();
        if (SceneObject* o = root->FindChild(path.substr(slash + 1)))
            return o;
    }
    return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> object) {
    object->SetSceneRecursive(this);
    roots_.push_back(std::move(object));
}

// Hands ownership to the caller, or null when the object is not a root here. The object still
// points to this scene until someone adopts it.
std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [&](const auto& r) { return r.get() == object; });
    if (it == roots_.end())
        return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::CollectDestroyed() {
    std::erase_if(roots_, [](const auto& r) { return !r->IsAlive(); });
    for (auto& r : roots_)
        r->CollectDestroyed();
}

void Scene::DestroyAll() {
    // By index: an OnDestroy may make new roots here, and they go too.
    for (std::size_t i = 0; i < roots_.size(); ++i)
        roots_[i]->Destroy();
    roots_.clear();
}

// Both scenes run from the start, so components attached to active objects before the first load
// are created at once.
SceneManager::SceneManager(Application& app)
    : app_(app),
      active_(std::make_unique<Scene>("")),
      kept_(std::make_unique<Scene>("KeptAcrossLoads")) {
    active_->SetRunning();
    kept_->SetRunning();
}

SceneManager::~SceneManager() {
    DestroyAll();
}

void SceneManager::DestroyAll() {
    if (active_)
        active_->DestroyAll();
    if (kept_)
        kept_->DestroyAll();
}

bool SceneManager::OpenFirst(std::string_view name) {
    return Replace(name);
}

void SceneManager::Load(std::string_view name) {
    // A second request before the load is applied replaces the first, and an empty name counts as
    // no request.
    pending_ = std::string(name);
}

void SceneManager::ApplyPendingLoad() {
    if (pending_.empty())
        return;
    // Emptied before Replace runs, so that a Load called by a script of the new scene stays
    // pending for the next time and is not wiped out.
    const std::string name = std::exchange(pending_, {});
    Replace(name);
}

Scene& SceneManager::OpenEmpty(std::string name) {
    for (auto& fn : unloading_)
        fn(*active_);
    active_ = std::make_unique<Scene>(std::move(name));
    active_->SetRunning();
    return *active_;
}

bool SceneManager::Replace(std::string_view name) {
    if (!source_) {
        Log::Error("Scene " + std::string(name) + " cannot be loaded: no scene source");
        return false;
    }
    auto next = std::make_unique<Scene>(std::string(name));
    // The new scene is not running yet, so components attached during the build wait until the
    // whole scene stands.
    if (!source_->Build(*next, name)) {
        Log::Error("Scene " + std::string(name) + " cannot be loaded; the current scene stays");
        return false;
    }
    for (auto& fn : unloading_)
        fn(*active_);
    active_ = std::move(next);  // the old scene and its scripts go here
    // Set before the loop below: whatever a component adds while it is created must be created at
    // once, as Roots() returned a fixed list that does not include later roots.
    active_->SetRunning();
    for (SceneObject* root : active_->Roots())
        root->RunCreateRecursive();
    return true;
}

SceneObject* SceneManager::Find(std::string_view name) const {
    if (SceneObject* o = active_->Find(name))
        return o;
    return kept_->Find(name);
}

void SceneManager::VisitActive(const std::function<void(const SceneObject&)>& fn) const {
    active_->Visit(false, fn);
    kept_->Visit(false, fn);
}

void SceneManager::CollectDestroyed() {
    active_->CollectDestroyed();
    kept_->CollectDestroyed();
}

// Moves roots of the active scene only. An object that is kept already, belongs to another scene
// or has a parent stays where it is.
void SceneManager::MoveToKept(SceneObject& root) {
    if (root.GetScene() == kept_.get())
        return;
    if (root.GetScene() != active_.get())
        return;
    if (auto owned = active_->DetachRoot(&root))
        kept_->AdoptRoot(std::move(owned));
}

Scene& ActiveScene() {
    return Application::Current().Scenes().Active();
}

SceneObject& CreateObject(std::string name) {
    return ActiveScene().CreateObject(std::move(name));
}

SceneObject* FindObject(std::string_view name) {
    return Application::Current().Scenes().Find(name);
}

}  // namespace engine
