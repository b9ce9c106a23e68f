#pragma once

namespace engine {

// Game time of the frame loop. Scaled time stops while the time scale is 0.
class Time {
public:
    double Now() const { return time_; }                  // scaled seconds since start
    double UnscaledNow() const { return unscaledTime_; }  // real seconds since start
    double DeltaTime() const { return deltaTime_; }       // the last frame's scaled duration
    double UnscaledDeltaTime() const { return unscaledDelta_; }
    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    long FrameCount() const { return frameCount_; }

    // Called by the frame loop at the start of every frame.
    void BeginFrame(double unscaledDelta) {
        unscaledDelta_ = unscaledDelta;
        deltaTime_ = unscaledDelta * timeScale_;
        unscaledTime_ += unscaledDelta;
        time_ += deltaTime_;
        ++frameCount_;
    }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    double deltaTime_ = 0;
    double unscaledDelta_ = 0;
    double timeScale_ = 1;
    int targetFrameRate_ = 60;
    long frameCount_ = 0;
};

}  // namespace engine
