/*
 * Keeps the lifecycle calls of components to once each and runs the timed work of scripts.
 * Creation must come before start, and OnDestroy runs only for a component that was created.
 * Scripts hold their waiting sequences and repeating calls in lists that the frame loop steps.
 */
#include "engine/core/Component.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

bool Component::IsActive() const {
    return IsAlive() && object_ && object_->ActiveInHierarchy();
}

void Component::Destroy() {
    if (!IsAlive())
        return;
    if (created_ && !destroyRan_) {
        // Set before the call, so a Destroy from inside OnDestroy does not run it again.
        destroyRan_ = true;
        OnDestroy();
    }
    MarkDestroyed();
}

void Component::RunCreate() {
    if (created_ || !IsAlive())
        return;
    created_ = true;
    OnCreate();
}

void Component::RunStart() {
    if (started_ || !created_ || !IsAlive())
        return;
    started_ = true;
    OnStart();
}

Script::~Script() = default;

void Script::StartSequence(Sequence sequence) {
    if (sequence.Done())
        return;
    // A sequence that finishes in this first step never enters the list.
    sequence.Resume();
    if (!sequence.Done())
        sequences_.push_back(std::move(sequence));
}

void Script::InvokeRepeating(std::string_view method, double delay, double interval) {
    const double now = Application::Current().GetTime().Now();
    repeating_.push_back({std::string(method), now + delay, interval});
}

void Script::CancelInvoke() {
    repeating_.clear();
}

void Script::StepSequences() {
    auto& time = Application::Current().GetTime();
    // While game time stands still no wait ends, a next-frame wait included: the quiz's end
    // menu freezes every running fade, push and countdown this way.
    if (time.TimeScale() == 0)
        return;
    // Sequences started during this pass are appended and wait for a later frame.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count && i < sequences_.size(); ++i) {
        // An earlier step may have destroyed or deactivated this script, which ends the pass.
        if (!IsActive())
            return;
        if (sequences_[i].Ready(time.Now(), time.FrameCount()))
            sequences_[i].Resume();
    }
    std::erase_if(sequences_, [](const Sequence& s) { return s.Done(); });
}

void Script::StepRepeatingCalls() {
    const double now = Application::Current().GetTime().Now();
    for (std::size_t i = 0; i < repeating_.size(); ++i) {
        if (!IsActive())
            return;
        if (now + 1e-7 < repeating_[i].next)
            continue;
        // Copied because the called method may cancel or add repeating calls, which changes the
        // list.
        const std::string method = repeating_[i].method;
        // Counts on from the due time, so lateness does not add up: due at 1.0 with interval 0.5
        // and run at 1.01, the next is due at 1.5. An interval of 0 or less puts the next call 1e9
        // seconds off, in effect a single call.
        repeating_[i].next += repeating_[i].interval > 0 ? repeating_[i].interval : 1e9;
        // typeid(*this) gives the script's actual derived class, under which the method is looked
        // up.
        const auto* fn = MethodTable::Find(typeid(*this), method);
        if (!fn) {
            Log::Error("InvokeRepeating: no method named " + method);
            continue;
        }
        (*fn)(*this);
    }
}

}  // namespace engine
