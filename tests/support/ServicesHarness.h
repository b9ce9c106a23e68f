#pragma once

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Task.h"
#include "engine/services/Services.h"
#include "support/TestApp.h"

namespace testing_support {

// An application that a test can restart on the same data folder ("a new process" that finds
// the data of the last one), with settings chosen before each start.
class RestartableApp {
public:
    using Settings = std::map<std::string, std::string>;
    RestartableApp() : RestartableApp(Settings{}) {}
    explicit RestartableApp(Settings startSettings) : settings(std::move(startSettings)) {
        Start();
    }

    engine::Application& Start() {
        app_.reset();
        auto options = TestOptions(dir_.Path());
        options.settings = settings;
        app_ = std::make_unique<engine::Application>(options);
        return *app_;
    }

    engine::Application& App() { return *app_; }
    engine::Services& Services() { return app_->Get<engine::Services>(); }

    // Steps frames of 10 ms until the task is ready; answers whether it got ready.
    template <class T>
    bool Finish(engine::Task<T>& task, int maxFrames = 1000) {
        engine::HeadlessRunner run{*app_, 0.01};
        return run.Until([&] { return task.IsReady(); }, maxFrames);
    }

    // The task's result once it is ready; a failure is rethrown.
    template <class T>
    T Await(engine::Task<T>&& task) {
        EXPECT_TRUE(Finish(task)) << "the task never finished";
        if constexpr (std::is_void_v<T>) {
            task.Result();
        } else {
            return std::move(task.Result());
        }
    }

    // Initialises the services and signs a player in.
    void SignedIn() {
        Await(Services().Initialize({"production"}));
        if (!Services().Authentication().IsSignedIn()) {
            Await(Services().Authentication().SignInAnonymously());
        }
    }

    Settings settings;

private:
    TempDir dir_;
    std::unique_ptr<engine::Application> app_;
};

// The message of a finished task's failure; empty when it succeeded.
template <class T>
std::string FailureOf(engine::Task<T>& task) {
    try {
        task.Result();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace testing_support
