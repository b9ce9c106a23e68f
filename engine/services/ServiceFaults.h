#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Test hooks: make the next call of a given name fail, never answer, or answer without its
// list. Call names: "Initialize", "SignInAnonymously", "UpdatePlayerName", "AddPlayerScore",
// "GetScores", "GetPlayerRange", "CallEndpoint". Each hook is used up by one call; hooks set
// twice serve the next two calls in order.
class ServiceFaults {
public:
    enum class Kind { Fail, NeverAnswer, WithoutList };
    struct Fault {
        Kind kind;
        std::string message;
    };

    void FailNext(const std::string& call, std::string message) {
        pending_[call].push_back({Kind::Fail, std::move(message)});
    }
    void NeverAnswerNext(const std::string& call) {
        pending_[call].push_back({Kind::NeverAnswer, {}});
    }
    // The next page or range answer of `call` ("GetScores", "GetPlayerRange") has no list,
    // as a remote service may answer.
    void WithoutListNext(const std::string& call) {
        pending_[call].push_back({Kind::WithoutList, {}});
    }
    void Clear() { pending_.clear(); }

    // The hook for this call of `call`, used up.
    std::optional<Fault> Take(std::string_view call) {
        auto it = pending_.find(std::string(call));
        if (it == pending_.end() || it->second.empty())
            return std::nullopt;
        Fault fault = std::move(it->second.front());
        it->second.pop_front();
        return fault;
    }

private:
    std::map<std::string, std::deque<Fault>> pending_;
};

}  // namespace engine
