#pragma once

#include <coroutine>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/core/UtcClock.h"

namespace engine {

class SceneManager;

struct AppOptions {
    std::filesystem::path dataDir;     // user data folder: preferences, service data, log file
    std::filesystem::path assetsRoot;  // Assets folder laid out by the build
    std::filesystem::path filmsDir;    // packaged-assets folder; empty: assetsRoot / "Films"
    bool headless = true;
    bool logToConsole = true;
    bool logToFile = false;
    // Free-form settings for modules ("offline", "no-ads-fill", latencies, ...).
    std::map<std::string, std::string> settings;

    std::string Setting(const std::string& key, const std::string& fallback = "") const;
    double SettingNumber(const std::string& key, double fallback) const;
    bool SettingFlag(const std::string& key) const;

    // The user data folder: $XDG_DATA_HOME/cinecube or ~/.local/share/cinecube.
    static std::filesystem::path DefaultDataDir();
    // The Assets folder beside the running binary.
    static std::filesystem::path DefaultAssetsRoot();
};

// Process-wide state of one module, made on first use.
class Module {
public:
    virtual ~Module() = default;
    // At an orderly end of the application, after the scripts are gone and before any module
    // is: the last chance to make state durable.
    virtual void OnShutdown() {}
};

// Work a module does at fixed moments of every frame (physics, rendering, UI input).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void FixedStep(double /*dt*/) {}  // physics steps, in scaled time
    virtual void AfterUpdate() {}             // after scripts and sequences
    virtual void Render() {}
};

// Everything that lives for the whole process: the log, time, the main-thread queue, scenes,
// the UTC clock and each module's state. A test starts a "new process" by making a new one.
class Application {
public:
    explicit Application(AppOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();
    static bool HasCurrent();

    const AppOptions& Options() const { return options_; }
    AppOptions& MutableOptions() { return options_; }
    Logger& Log() { return *log_; }
    Time& GetTime() { return time_; }
    MainThreadQueue& Queue() { return queue_; }
    SceneManager& Scenes() { return *scenes_; }
    UtcClock& Clock() { return clock_; }

    // The module state of type T, made as T(Application&) on first use.
    template <class T>
    T& Get() {
        auto it = modules_.find(typeid(T));
        if (it != modules_.end())
            return static_cast<T&>(*it->second);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        Put(typeid(T), std::move(made));
        return ref;
    }
    template <class T>
    T* Find() {
        auto it = modules_.find(typeid(T));
        return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Installs a module state made elsewhere (tests, the app's start-up).
    template <class T>
    T& Set(std::unique_ptr<T> module) {
        T& ref = *module;
        Put(typeid(T), std::move(module));
        return ref;
    }

    void AddSystem(FrameSystem* system) { systems_.push_back(system); }
    void RemoveSystem(FrameSystem* system);
    const std::vector<FrameSystem*>& Systems() const { return systems_; }

    // One frame of the frame loop, `unscaledDelta` real seconds after the previous one.
    void Frame(double unscaledDelta);
    static constexpr double kFixedStep = 0.02;
    // The most fixed steps one frame runs; see Frame.
    static constexpr int kMaxFixedStepsPerFrame = 5;

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Task bookkeeping (see Task.h).
    void TrackDetached(std::coroutine_handle<> h) { detached_.insert(h.address()); }
    void UntrackDetached(std::coroutine_handle<> h) { detached_.erase(h.address()); }
    bool ShuttingDown() const { return shuttingDown_; }
    std::size_t DetachedTasks() const { return detached_.size(); }

private:
    void Put(std::type_index type, std::unique_ptr<Module> module);
    void UpdateComponents();

    AppOptions options_;
    std::unique_ptr<Logger> log_;
    Time time_;
    MainThreadQueue queue_;
    UtcClock clock_;
    std::unique_ptr<SceneManager> scenes_;
    std::unordered_map<std::type_index, std::unique_ptr<Module>> modules_;
    std::vector<std::type_index> moduleOrder_;
    std::vector<FrameSystem*> systems_;
    std::unordered_set<void*> detached_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
    Application* previous_ = nullptr;
};

// Steps frames at a fixed interval, for tests and headless runs.
class HeadlessRunner {
public:
    explicit HeadlessRunner(Application& app, double interval = 1.0 / 60.0)
        : app_(app), interval_(interval) {}
    void Frames(int n);
    // Steps frames until `seconds` of unscaled time have passed.
    void Seconds(double seconds);
    // Steps frames until pred() holds, at most maxFrames; answers whether it held.
    template <class Pred>
    bool Until(Pred pred, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred())
                return true;
            app_.Frame(interval_);
        }
        return pred();
    }
    double Interval() const { return interval_; }

private:
    Application& app_;
    double interval_;
};

}  // namespace engine
