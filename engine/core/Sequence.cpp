#include "engine/core/Sequence.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Absorbs the rounding of summed frame durations, so a 3 s wait over 0.02 s frames ends in
// the 150th frame and not the 151st.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled error in timed sequence: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled error in timed sequence");
    }
}

bool Sequence::Ready(double now, long frame) const {
    if (Done())
        return false;
    const auto& p = handle_.promise();
    if (p.waitFrame >= 0)
        return frame > p.waitFrame;
    return now + kTimeEpsilon >= p.waitUntil;
}

void Sequence::Resume() {
    if (Done())
        return;
    auto& p = handle_.promise();
    p.waitFrame = -1;
    p.waitUntil = 0;
    handle_.resume();
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().waitUntil = Application::Current().GetTime().Now() + seconds;
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().waitFrame = Application::Current().GetTime().FrameCount();
}

}  // namespace engine
