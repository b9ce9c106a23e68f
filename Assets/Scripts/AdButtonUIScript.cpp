/*
 * Polls Ads each frame while the button is hidden, then shows and labels it once an interstitial
 * is ready. A press runs ShowAd, which asks for the advert, records the day and hides the button
 * again, so that the polling goes on. The label's wording follows isWaitingRemoved, which is read
 * at the start and set by a press.
 */
#include "AdButtonUIScript.h"

#include "Ads.h"
#include "UtilsValues.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiQuery.h"

namespace {
const engine::Registrar<AdButtonUIScript> reg("AdButtonUIScript", [](auto& t) {
    t.Field("adButton", &AdButtonUIScript::adButton)
        .Field("imageRemoved", &AdButtonUIScript::imageRemoved)
        .Method("ShowAd", &AdButtonUIScript::ShowAd);
});
}  // namespace

void AdButtonUIScript::OnStart() {
    if (!adButton) {
        engine::Log::Error("AdButtonUIScript on " + Object().Name() + ": adButton is not set");
    } else {
        adButton->SetActive(false);
    }
    isWaitingRemoved = UtilsValues::GetRemoveWaitingDay().has_value();
    if (imageRemoved)
        imageRemoved->SetActive(isWaitingRemoved);
}

void AdButtonUIScript::OnUpdate() {
    if (!adButton || adButton->ActiveSelf())
        return;
    if (Ads::InterstitialLoaded()) {
        adButton->SetActive(true);
        UpdateAdButtonText();
    }
}

void AdButtonUIScript::UpdateAdButtonText() {
    engine::TextLabel* label = engine::FirstTextLabel(adButton.Get());
    if (!label) {
        engine::Log::Error("AdButtonUIScript: " + adButton->Name() + " has no text label");
        return;
    }
    const char* key = isWaitingRemoved ? "support.the.game" : "remove.waiting";
    label->text = engine::Application::Current().Get<engine::Localization>().Get("UI_Text", key);
}

void AdButtonUIScript::ShowAd() {
    Ads::ShowInterstitial();
    UtilsValues::SetRemoveWaitingDay();
    isWaitingRemoved = true;
    if (imageRemoved)
        imageRemoved->SetActive(true);
    if (adButton)
        adButton->SetActive(false);
    // Comes after ShowInterstitial, which tests the same flag and would start a load if it were
    // already cleared. Left set, the flag would make OnUpdate bring the button back on the next
    // frame.
    Ads::InterstitialDisplayed();
}
