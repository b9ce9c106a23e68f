#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/core/SceneObject.h"

// Drives one advert button: hidden until an interstitial has loaded; a press shows the advert
// and makes today a day without break countdowns. Sits on an object that stays active while
// the button is hidden, so that the per-frame check can bring the button back.
class AdButtonUIScript : public engine::Script {
public:
    engine::Handle<engine::SceneObject> adButton;      // required; carries a text label
    engine::Handle<engine::SceneObject> imageRemoved;  // optional; shown once the day is granted

    // The button's click, bound in the scene file.
    void ShowAd();

    void OnStart() override;
    void OnUpdate() override;

private:
    void UpdateAdButtonText();

    bool isWaitingRemoved = false;
};
