#pragma once

#include <optional>
#include <string>

#include "engine/core/Task.h"

// Small shared text operations: the forms of the player's name and the capitalising of
// generated names. An absent argument (std::nullopt) is told apart from empty text where it
// matters, as in CamelCase.
class Utils {
public:
    // `input` with its first character upper-cased by the selected locale's rules; absent and
    // empty inputs come back unchanged.
    static std::optional<std::string> CamelCase(const std::optional<std::string>& input);

    // The form given to the online services: "name(number)".
    static std::string Username(const std::optional<std::string>& name,
                                const std::optional<std::string>& number);
    // The form shown to the player: "name (number)".
    static std::string UsernameDisplay(const std::optional<std::string>& name,
                                       const std::optional<std::string>& number);

    // The services hand names back as "name(number)#suffix": the part before the first "#".
    static std::string PlayerNameToUsername(const std::optional<std::string>& playerName);
    // "name(number)" -> "name (number)": a blank before every "(".
    static std::string UsernameToDisplayName(const std::optional<std::string>& username);
    static std::string PlayerNameToDisplayName(const std::optional<std::string>& playerName);

    // The services start-up each scene runs: initialises the online services and signs in
    // anonymously when they are uninitialised, and keeps the service player name equal to the
    // stored user in the form "name(number)". Never fails; every failure is logged.
    static engine::Task<> InitializeServices();
};
