/*
 * Converts the player's name between its stored, service and display forms, and brings the service
 * account in line with the stored one. InitializeServices builds the wanted name with Username and
 * strips the service's answer with PlayerNameToUsername, so that both sides of its comparison have
 * the same form. PlayerNameToDisplayName chains the two conversions, removing the suffix before
 * the blank is added.
 */
#include "Utils.h"

#include "UtilsValues.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Services.h"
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
    // Without a '#', find answers npos and substr then takes the whole text, so a name that has no
    // suffix passes unchanged. "Neo(7)#1234" becomes "Neo(7)".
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
        // A blank is added even where one already stands, so the input should be the service form:
        // "Neo (7)" would come out with two blanks.
        if (c == '(')
            result += ' ';
        result += c;
    }
    return result;
}

std::string Utils::PlayerNameToDisplayName(const std::optional<std::string>& playerName) {
    return UsernameToDisplayName(PlayerNameToUsername(playerName));
}

engine::Task<> Utils::InitializeServices() {
    auto& store = engine::Application::Current().Get<engine::PreferenceStore>();
    const std::string user = Username(store.GetString(UtilsValues::UsernameKey),
                                      store.GetString(UtilsValues::UsernumberKey));
    try {
        auto& services = engine::Application::Current().Get<engine::Services>();
        auto& auth = services.Authentication();
        if (services.State() != engine::ServicesState::Uninitialized) {
            // Started already (here or by the first-run screen): only keep the name in step.
            if (PlayerNameToUsername(auth.PlayerName()) == user)
                co_return;
            // Reached when the names differ, so a scene that starts with an unchanged name sends
            // no update.
            co_await auth.UpdatePlayerName(user);
            engine::Log::Info("222 Signed in as: " + auth.PlayerId());
            engine::Log::Info("222 Signed in as: " + auth.PlayerName());
            co_return;
        }
        co_await services.Initialize({"production"});
        // This return leaves the restored account's name as it is; a later call that finds the
        // services started compares it with the stored user.
        if (auth.IsSignedIn())
            co_return;  // a session restored by the initialisation
        engine::Log::Info("(\"!!!!!!!!! InitializeServices: Not SignedIn");
        co_await auth.SignInAnonymously();
        co_await auth.UpdatePlayerName(user);
        engine::Log::Info("Signed in as: " + auth.PlayerId());
        engine::Log::Info("Signed in as: " + auth.PlayerName());
    } catch (const std::exception& e) {
        // The exception ends here and the awaiting scene continues; a later call chooses its path
        // again from the services' state.
        engine::Log::Info(std::string("CatchError in InitializeServices: ") + e.what());
    }
}
