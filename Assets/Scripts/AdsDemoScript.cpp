#include "AdsDemoScript.h"

#include "Ads.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace {
const engine::Registrar<AdsDemoScript> reg("AdsDemoScript", [](auto& t) {
    t.Method("ShowBanner", &AdsDemoScript::ShowBanner)
        .Method("HideBanner", &AdsDemoScript::HideBanner);
});
}  // namespace

void AdsDemoScript::OnStart() {
    Ads::Show();
}

void AdsDemoScript::ShowBanner() {
    Ads::Show();
}

void AdsDemoScript::HideBanner() {
    Ads::Hide();
}
