#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// An object of a scene: a name, an active switch, a parent and children, a transform and
// components. It is active in the scene when it and all its parents are.
class SceneObject : public LiveObject {
public:
    explicit SceneObject(std::string name, Scene* scene = nullptr);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    std::vector<SceneObject*> Children() const;
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject& CreateChild(std::string name);
    // Moves this object under `parent` (null: a root of its scene), as its last child.
    void SetParent(SceneObject* parent);
    // The object at a "/"-separated path of child names below this one.
    SceneObject* FindChild(std::string_view path) const;
    std::string Path() const;
    Scene* GetScene() const { return scene_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Attaches a component made elsewhere (the scene loader); it is created at once when this
    // object is active in a running scene.
    Component& Attach(std::unique_ptr<Component> component, bool runCreate = true);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (!c->IsAlive())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (!c->IsAlive())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        return out;
    }
    // The first component of type T on this object or below it, in hierarchy order (depth
    // first, this object first); inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>())
                out.push_back(t);
        });
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& AllComponents() const { return components_; }

    // Destroys the object, its children and their components at once for every handle; the
    // memory goes at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return !IsAlive(); }

    // Keeps this root object alive when the next scene is loaded.
    void KeepAcrossLoads();
    bool KeptAcrossLoads() const { return keptAcrossLoads_; }

    // Calls fn for this object and every descendant, depth first, skipping inactive subtrees
    // unless includeInactive.
    template <class Fn>
    void VisitDepthFirst(bool includeInactive, Fn&& fn) const {
        if (!IsAlive())
            return;
        if (!includeInactive && !active_)
            return;
        fn(*this);
        for (auto& child : children_)
            child->VisitDepthFirst(includeInactive, fn);
    }

    // Engine internals.
    void RunCreateRecursive();
    void CollectDestroyed();
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
    void AdoptChild(std::unique_ptr<SceneObject> child);
    void SetSceneRecursive(Scene* scene);

private:
    void MarkDestroyedRecursive();
    std::string name_;
    bool active_ = true;
    bool keptAcrossLoads_ = false;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Makes a copy of `original` (its components that can be copied, and its children) as the last
// child of `parent`, keeping the original's local placement. Null `parent`: a root object of
// the active scene.
SceneObject& Clone(const SceneObject& original, SceneObject* parent);

}  // namespace engine
