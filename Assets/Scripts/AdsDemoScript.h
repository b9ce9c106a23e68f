#pragma once

#include "engine/core/Component.h"

// Asks for the banner when its scene opens, as the game's menus do, so that a demo scene shows
// the banner and, once an interstitial has loaded, its advert button.
class AdsDemoScript : public engine::Script {
public:
    void OnStart() override;
};
