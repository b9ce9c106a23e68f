#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Test hooks: make the next call of a given name fail, never answer, or answer without its
// list, or answer a given raw reply. Call names: "Initialize", "SignInAnonymously",
// "UpdatePlayerName", "AddPlayerScore", "GetScores", "GetPlayerRange", "CallEndpoint". Each hook is
// used up by one call; hooks set twice serve the next two calls in order.
class ServiceFaults {
public:
    enum class Kind { Fail, NeverAnswer, WithoutList, Answer };
    struct Fault {
        Kind kind;
        std::string message;  // Fail: the error; Answer: the reply's raw text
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
    // The next cloud-function call ("CallEndpoint") answers `reply`, raw text as a server would
    // send it, instead of the function's own answer; text that is not JSON fails the call.
    void AnswerNext(const std::string& call, std::string reply) {
        pending_[call].push_back({Kind::Answer, std::move(reply)});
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
