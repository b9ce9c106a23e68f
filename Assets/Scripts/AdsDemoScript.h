#pragma once

#include "engine/core/Component.h"

// The script of the small "AdsDemo" scene: asks for the banner when the scene opens, as the
// game's menus do, and lets the banner be hidden and shown again by hand.
class AdsDemoScript : public engine::Script {
public:
    void OnStart() override;
    void ShowBanner();
    void HideBanner();
};
