#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LiveObject.h"
#include "engine/core/Sequence.h"

namespace engine {

class Application;
class SceneObject;

// The record of a touch: the other object whose collider started touching this one.
struct Touch {
    Handle<SceneObject> other;
    SceneObject* OtherObject() const { return other.Get(); }
};

// A component attached to a scene object. The engine calls its moments: when the scene's
// objects are created, before its first frame, once per frame, when a touch starts.
class Component : public LiveObject {
public:
    Component() = default;
    // A copy belongs to no object yet and has not been created or started.
    Component(const Component&) : LiveObject() {}
    ~Component() override;

    SceneObject& Object() const { return *object_; }
    bool IsActive() const;  // its object is active in the scene and it is not destroyed

    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnTouchStarted(const Touch&) {}
    virtual void OnDestroy() {}

    // A copy for cloning its object; components that cannot be copied answer null.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // Destroys this component at once for every handle; its memory goes at the frame's end.
    void Destroy();

    // Run by the engine.
    void RunCreate();
    void RunStart();
    bool Created() const { return created_; }
    bool Started() const { return started_; }

private:
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool destroyRan_ = false;
};

// A component that copies itself with its copy constructor when its object is cloned.
template <class Derived, class Base = Component>
class Copyable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// A scene script: a component that can run timed sequences and repeating calls by method name.
class Script : public Component {
public:
    Script() = default;
    Script(const Script&) : Component() {}
    ~Script() override;

    // Starts a timed sequence on this script: its first step runs at once, inside this call,
    // up to its first wait. It ends after its last step or when this script goes.
    void StartSequence(Sequence sequence);
    // Calls the registered method `method` of this script after `delay` seconds of game time,
    // then every `interval` seconds.
    void InvokeRepeating(std::string_view method, double delay, double interval);
    void CancelInvoke();
    std::size_t RunningSequences() const { return sequences_.size(); }

    // Run by the frame loop.
    void StepSequences();
    void StepRepeatingCalls();

private:
    struct Repeating {
        std::string method;
        double next;
        double interval;
    };
    std::vector<Sequence> sequences_;
    std::vector<Repeating> repeating_;
};

}  // namespace engine
