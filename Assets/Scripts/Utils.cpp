#include "Utils.h"

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"

std::optional<std::string> Utils::CamelCase(const std::optional<std::string>& input) {
    if (!input || input->empty())
        return input;
    return engine::unicode::UpperFirst(*input);
}

std::string Utils::Username(const std::optional<std::string>& name,
                            const std::optional<std::string>& number) {
    return name.value_or("") + "(" + number.value_or("") + ")";
}

std::string Utils::UsernameDisplay(const std::optional<std::string>& name,
                                   const std::optional<std::string>& number) {
    return name.value_or("") + " (" + number.value_or("") + ")";
}

std::string Utils::PlayerNameToUsername(const std::optional<std::string>& playerName) {
    std::string result;
    if (playerName)
        result = playerName->substr(0, playerName->find('#'));
    engine::Log::Info("222 PlayerNameToUsername: " + result);
    return result;
}

std::string Utils::UsernameToDisplayName(const std::optional<std::string>& username) {
    std::string result;
    if (!username)
        return result;
    for (char c : *username) {
        if (c == '(')
            result += ' ';
        result += c;
    }
    return result;
}

std::string Utils::PlayerNameToDisplayName(const std::optional<std::string>& playerName) {
    return UsernameToDisplayName(PlayerNameToUsername(playerName));
}
