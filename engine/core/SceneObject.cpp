/*
 * Implements a tree of named objects in which each object owns its children and components.
 * Components are started by Attach when the scene runs and the object and all its parents are
 * active, or else later by RunCreateRecursive. Destroy marks a whole subtree dead but frees
 * nothing; CollectDestroyed releases the memory afterwards, so lists here may hold dead entries in
 * between. SetParent moves ownership by detaching and then adopting, and Clone fills a complete
 * copy before it starts any component.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

SceneObject::~SceneObject() {
    // Children first, then components, each told once that it goes.
    children_.clear();
    for (auto& c : components_)
        c->Destroy();
    components_.clear();
}

bool SceneObject::ActiveInHierarchy() const {
    // One inactive or destroyed object on the way up to the root is enough to make this one
    // inactive.
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->active_ || !o->IsAlive())
            return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    // Components of an object that was inactive when its scene started are created when it
    // first becomes active.
    if (active && scene_ && scene_->Running() && ActiveInHierarchy())
        RunCreateRecursive();
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) {
        if (c->IsAlive())
            out.push_back(c.get());
    }
    return out;
}

SceneObject& SceneObject::CreateChild(std::string name) {
    auto child = std::make_unique<SceneObject>(std::move(name), scene_);
    SceneObject& ref = *child;
    AdoptChild(std::move(child));
    return ref;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    // The whole subtree follows, since a child may come from another scene and its descendants
    // must point to the same scene as their parent.
    child->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == child; });
    if (it == children_.end())
        return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    // Only the parent link is cleared; scene_ keeps its old value until AdoptChild or AdoptRoot
    // sets it.
    owned->parent_ = nullptr;
    return owned;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent) {
    // A null parent is let through even for a root, which is then taken out and put back as the
    // last root.
    if (parent == parent_ && parent)
        return;
    // Holds the only ownership of this object between detaching and adopting; letting it go early
    // would delete the object in the middle of its own method.
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        self = parent_->DetachChild(this);
    } else if (scene_) {
        self = scene_->DetachRoot(this);
    }
    if (!self) {
        Log::Error("SetParent: " + name_ + " is not owned by a scene");
        return;
    }
    if (parent) {
        parent->AdoptChild(std::move(self));
    } else if (scene_) {
        scene_->AdoptRoot(std::move(self));
    }
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    // Each round uses up one name: "Panel/Button" looks for "Panel", then for "Button" inside it.
    // An empty path answers this object itself.
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        // Takes the first living child of that name and never goes back: with two children called
        // "Panel", the second is not searched even if only it has the "Button".
        for (auto& c : current->children_) {
            if (c->IsAlive() && c->name_ == part) {
                next = c.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
    // Gives names from the root down, such as "Canvas/Panel/Button", the form that Scene::FindPath
    // reads.
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, bool runCreate) {
    // Set before RunCreate, so the component already knows its object when it starts.
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (runCreate && scene_ && scene_->Running() && ActiveInHierarchy())
        ref.RunCreate();
    return ref;
}

// An inactive child ends the descent, and its subtree waits for SetActive(true). Switching an
// object off and on again comes through here again for the same components, so RunCreate has to
// bear repeated calls.
void SceneObject::RunCreateRecursive() {
    if (!IsAlive() || !active_)
        return;
    // Components may add components or children while they are created.
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->RunCreate();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->RunCreateRecursive();
}

// The early return makes a second Destroy do nothing. Children go before the components of their
// parent.
void SceneObject::MarkDestroyedRecursive() {
    if (!IsAlive())
        return;
    // By index: an OnDestroy may add children or components here, and they go too.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->MarkDestroyedRecursive();
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->Destroy();
    // Comes last, so the object still counts as alive while its children and components are being
    // destroyed.
    MarkDestroyed();
}

void SceneObject::Destroy() {
    MarkDestroyedRecursive();
}

void SceneObject::CollectDestroyed() {
    std::erase_if(components_, [](const auto& c) { return !c->IsAlive(); });
    // Erasing a dead child frees everything below it, so only living children need the descent.
    std::erase_if(children_, [](const auto& c) { return !c->IsAlive(); });
    for (auto& c : children_)
        c->CollectDestroyed();
}

void SceneObject::KeepAcrossLoads() {
    if (parent_) {
        Log::Warning("KeepAcrossLoads: only root objects can be kept; " + name_ + " has a parent");
        return;
    }
    keptAcrossLoads_ = true;
    // Without a current application only the flag is set and the object stays in its scene.
    if (Application::HasCurrent())
        Application::Current().Scenes().MoveToKept(*this);
}

namespace {
void CopyInto(const SceneObject& from, SceneObject& to) {
    to.SetActive(from.ActiveSelf());
    to.GetTransform().localPosition = from.GetTransform().localPosition;
    to.GetTransform().localRotation = from.GetTransform().localRotation;
    to.GetTransform().localScale = from.GetTransform().localScale;
    for (const auto& c : from.AllComponents()) {
        if (!c->IsAlive())
            continue;
        if (auto copy = c->Clone()) {
            // Passing false holds creation back, so that no component starts before its siblings
            // and the child objects have been copied.
            to.Attach(std::move(copy), false);
        } else {
            Log::Warning("Clone: a component of " + from.Name() + " cannot be copied");
        }
    }
    // Children() leaves out destroyed objects, so they are not copied.
    for (SceneObject* child : from.Children())
        CopyInto(*child, to.CreateChild(child->Name()));
}
}  // namespace

// With no parent given, the copy becomes a root of the active scene, even if the original lives in
// another one.
SceneObject& Clone(const SceneObject& original, SceneObject* parent) {
    SceneObject& copy =
        parent ? parent->CreateChild(original.Name()) : CreateObject(original.Name());
    copy.SetActive(false);
    // Gives the copy the original's own active state before any component is attached, so
    // switching it on at that point starts nothing.
    CopyInto(original, copy);
    Scene* scene = copy.GetScene();
    // Starts the finished copy in one go. A copy that is inactive, or sits under an inactive
    // parent, is left for a later SetActive.
    if (scene && scene->Running() && copy.ActiveInHierarchy())
        copy.RunCreateRecursive();
    return copy;
}

}  // namespace engine
