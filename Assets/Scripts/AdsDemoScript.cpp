/*
 * Registers a script that asks for the banner when its scene starts.
 */
#include "AdsDemoScript.h"

#include "Ads.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace {
const engine::Registrar<AdsDemoScript> reg("AdsDemoScript");
}  // namespace

void AdsDemoScript::OnStart() {
    Ads::Show();
}
