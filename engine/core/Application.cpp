/*
 * Builds the process's shared state, runs its frames and takes it down in a set order. Frame
 * advances time, starts new components, runs fixed steps and due queue work, updates components,
 * collects destroyed objects, renders, and last applies a pending scene load. Modules are stored
 * by type beside a list of their order, which shutdown walks forwards for OnShutdown and backwards
 * for destruction. The detail functions connect tasks to the current application's queue and its
 * set of detached coroutines.
 */
#include "engine/core/Application.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Task.h"

namespace engine {

std::unique_ptr<SceneSource> MakeSceneFileSource(Application& app);  // engine/scenefile

namespace {
// The newest application. Each one keeps its predecessor in previous_ and restores it when
// destroyed, so nested applications must end in reverse order.
Application* g_current = nullptr;
}

std::string AppOptions::Setting(const std::string& key, const std::string& fallback) const {
    auto it = settings.find(key);
    return it == settings.end() ? fallback : it->second;
}

double AppOptions::SettingNumber(const std::string& key, double fallback) const {
    auto it = settings.find(key);
    if (it == settings.end())
        return fallback;
    // Text that does not begin with a number, or is out of range, throws and gives the fallback;
    // "0.5s" still reads as 0.5.
    try {
        return std::stod(it->second);
    } catch (...) {
        Log::Warning("Setting " + key + " is not a number: " + it->second);
        return fallback;
    }
}

// The match is exact and case-sensitive: "True" counts as off, just like a missing key.
bool AppOptions::SettingFlag(const std::string& key) const {
    auto it = settings.find(key);
    return it != settings.end() &&
           (it->second == "1" || it->second == "true" || it->second == "yes");
}

std::filesystem::path AppOptions::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "cinecube";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "cinecube";
    }
    return std::filesystem::current_path() / "cinecube-data";
}

std::filesystem::path AppOptions::DefaultAssetsRoot() {
    std::error_code ec;
    // The link names the running binary, so the result does not depend on the working directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path() / "Assets";
    return exe.parent_path() / "Assets";
}

Application::Application(AppOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty())
        options_.dataDir = AppOptions::DefaultDataDir();
    if (options_.assetsRoot.empty())
        options_.assetsRoot = AppOptions::DefaultAssetsRoot();
    // Comes after the assetsRoot default because it builds on that path.
    if (options_.filmsDir.empty())
        options_.filmsDir = options_.assetsRoot / "Films";
    log_ = std::make_unique<Logger>(options_.logToConsole, options_.logToFile
                                                               ? options_.dataDir / "cinecube.log"
                                                               : std::filesystem::path{});
    previous_ = g_current;
    g_current = this;
    scenes_ = std::make_unique<SceneManager>(*this);
    scenes_->SetSource(MakeSceneFileSource(*this));
}

Application::~Application() {
    // Set first, so ShuttingDown() already answers true to code run by the teardown.
    shuttingDown_ = true;
    // Scripts first, while the modules they use still exist; then tasks left to run.
    scenes_->DestroyAll();
    while (!detached_.empty()) {
        void* address = *detached_.begin();
        // Taken out before its frame is destroyed, and the loop starts from begin() each time,
        // because destroying one coroutine may untrack others.
        detached_.erase(detached_.begin());
        std::coroutine_handle<>::from_address(address).destroy();
    }
    // Queued work may hold handles of the coroutines just destroyed, so it is dropped without
    // being run.
    queue_.Clear();
    for (const auto& type : moduleOrder_)
        modules_.at(type)->OnShutdown();
    scenes_.reset();
    // Newest first, so a module can still use those made before it while it is destroyed.
    for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it)
        modules_.erase(*it);
    queue_.Clear();
    g_current = previous_;
}

Application& Application::Current() {
    return *g_current;
}
bool Application::HasCurrent() {
    return g_current != nullptr;
}

void Application::Put(std::type_index type, std::unique_ptr<Module> module) {
    // Replacing a module keeps its first place in the order and lists its type only once.
    if (modules_.count(type) == 0)
        moduleOrder_.push_back(type);
    modules_[type] = std::move(module);
}

void Application::RemoveSystem(FrameSystem* system) {
    std::erase(systems_, system);
}

void Application::UpdateComponents() {
    // A snapshot: components added during the pass run from the next frame on.
    std::vector<Handle<Component>> all;
    scenes_->VisitActive([&](const SceneObject& o) {
        for (auto& c : o.AllComponents())
            all.emplace_back(c.get());
    });
    // Separate passes start all components before any update and step sequences after every
    // update. Each handle is tested again, since a script may have destroyed or deactivated a
    // later component.
    for (auto& h : all) {
        if (h && h->IsActive() && h->Created())
            h->RunStart();
    }
    for (auto& h : all) {
        if (h && h->IsActive() && h->Started())
            h->OnUpdate();
    }
    for (auto& h : all) {
        if (!h || !h->IsActive())
            continue;
        if (auto* script = dynamic_cast<Script*>(h.Get())) {
            script->StepSequences();
            // A sequence step may have destroyed the script, so the handle is asked before the raw
            // pointer is used again.
            if (h)
                script->StepRepeatingCalls();
        }
    }
}

void Application::Frame(double unscaledDelta) {
    time_.BeginFrame(unscaledDelta);

    // Components made since the last frame start before anything else of this frame.
    std::vector<Handle<Component>> fresh;
    scenes_->VisitActive([&](const SceneObject& o) {
        for (auto& c : o.AllComponents()) {
            if (c->Created() && !c->Started())
                fresh.emplace_back(c.get());
        }
    });
    for (auto& h : fresh) {
        if (h && h->IsActive())
            h->RunStart();
    }

    // After a stall (a long headless interval, a large time scale) a frame runs at most
    // kMaxFixedStepsPerFrame steps and drops the rest of the missed physics time, so one slow
    // frame cannot make the next one slower still. Game time still moves by the whole frame;
    // physics then lags it by what was dropped. The cap is 0.1 s at scale 1, the longest frame
    // the window loop passes on, so normal play never meets it.
    fixedAccumulator_ += time_.DeltaTime();
    // The small tolerance lets a sum that rounding left just under 0.02 count as a full step. A
    // 0.05 s frame runs two steps and carries 0.01 s over.
    for (int steps = 0; fixedAccumulator_ + 1e-9 >= kFixedStep; ++steps) {
        // From an empty accumulator, a 0.25 s frame runs five steps and drops the remaining 0.15
        // s.
        if (steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= kFixedStep;
        // Loops over a copy, so a system that adds or removes systems during its call does not
        // invalidate the iteration.
        for (FrameSystem* s : std::vector<FrameSystem*>(systems_))
            s->FixedStep(kFixedStep);
    }

    // Due times are in unscaled time, so delayed work still runs while game time stands still.
    queue_.RunDue(time_.UnscaledNow());
    UpdateComponents();
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_))
        s->AfterUpdate();
    scenes_->CollectDestroyed();
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_))
        s->Render();
    scenes_->ApplyPendingLoad();
}

void HeadlessRunner::Frames(int n) {
    for (int i = 0; i < n; ++i)
        app_.Frame(interval_);
}

void HeadlessRunner::Seconds(double seconds) {
    // The small margin keeps a sum of intervals that lands just short of the end from costing one
    // more frame.
    const double end = app_.GetTime().UnscaledNow() + seconds - 1e-9;
    while (app_.GetTime().UnscaledNow() < end)
        app_.Frame(interval_);
}

namespace detail {
// Queues the resume instead of running it here, so the coroutine does not continue inside its
// caller.
void PostResume(std::coroutine_handle<> h) {
    Application::Current().Queue().Post([h] { h.resume(); });
}
void TrackDetached(std::coroutine_handle<> h) {
    if (Application::HasCurrent())
        Application::Current().TrackDetached(h);
}
void UntrackDetached(std::coroutine_handle<> h) {
    if (Application::HasCurrent())
        Application::Current().UntrackDetached(h);
}
bool ShuttingDown() {
    return Application::HasCurrent() && Application::Current().ShuttingDown();
}
void LogUnobservedFailure(std::exception_ptr e) {
    // Rethrowing is how the exception's type and message are reached from the pointer.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Log::Error(std::string("Unhandled error in task: ") + ex.what());
    } catch (...) {
        Log::Error("Unhandled error in task");
    }
}
}  // namespace detail

}  // namespace engine
