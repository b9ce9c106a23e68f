#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Application;

// A scene: a named set of root objects.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    SceneObject& CreateObject(std::string name);
    std::vector<SceneObject*> Roots() const;
    // The first active object with this name, in hierarchy order.
    SceneObject* Find(std::string_view name) const;
    // The object at a "/"-separated path of names from a root ("Canvas/Panel/Button").
    SceneObject* FindPath(std::string_view path) const;

    // True once the scene's objects have been created; objects and components added later
    // are created at once.
    bool Running() const { return running_; }
    void SetRunning() { running_ = true; }

    template <class Fn>
    void Visit(bool includeInactive, Fn&& fn) const {
        for (auto& root : roots_)
            root->VisitDepthFirst(includeInactive, fn);
    }

    void AdoptRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject* object);
    void CollectDestroyed();
    void DestroyAll();

private:
    std::string name_;
    bool running_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

// Builds a scene's objects from its name (the scene file loader).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Fills `scene`; answers false, with a logged error, when the scene cannot be built.
    virtual bool Build(Scene& scene, std::string_view name) = 0;
};

// The active scene, the objects kept across loads, and scene loading by name.
class SceneManager {
public:
    explicit SceneManager(Application& app);
    ~SceneManager();

    Scene& Active() { return *active_; }
    const std::string& ActiveName() const { return active_->Name(); }
    Scene& Kept() { return *kept_; }

    // Opens the first scene at once (start-up); it is never loaded by name afterwards.
    bool OpenFirst(std::string_view name);
    // Asks for a scene to replace the current one after the current frame.
    void Load(std::string_view name);
    bool LoadPending() const { return !pending_.empty(); }
    // Replaces the active scene with an empty running one at once (tests, tools).
    Scene& OpenEmpty(std::string name);
    // Run by the frame loop at the end of a frame.
    void ApplyPendingLoad();

    // The first active object with this name: the active scene first, then kept objects.
    SceneObject* Find(std::string_view name) const;
    // Calls fn for every active object, in hierarchy order.
    void VisitActive(const std::function<void(const SceneObject&)>& fn) const;
    void CollectDestroyed();

    void SetSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
    // Called before a scene is unloaded and after a new one is running.
    void OnSceneUnloading(std::function<void(Scene&)> fn) { unloading_.push_back(std::move(fn)); }
    void MoveToKept(SceneObject& root);
    void DestroyAll();

private:
    bool Replace(std::string_view name);
    Application& app_;
    std::unique_ptr<SceneSource> source_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::string pending_;
    std::vector<std::function<void(Scene&)>> unloading_;
};

// The active scene of the current application.
Scene& ActiveScene();
// A new root object in the active scene.
SceneObject& CreateObject(std::string name);
// The first active object with this name.
SceneObject* FindObject(std::string_view name);

}  // namespace engine
