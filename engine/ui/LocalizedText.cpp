/*
 * Writes a localized string into the label beside it. The first attempt is made on start, and each
 * update compares the locale revision with the one last shown, looking the text up again when they
 * differ.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/TextLabel.h"

namespace engine {

void LocalizedText::OnStart() {
    if (!Object().GetComponent<TextLabel>())
        Log::Warning("LocalizedText on " + Object().Path() + ": no text label on its object");
    Refresh();
}

void LocalizedText::OnUpdate() {
    if (!shown_ || Application::Current().Get<Localization>().SelectionRevision() != shownRevision_)
        Refresh();
}

void LocalizedText::Refresh() {
    TextLabel* label = Object().GetComponent<TextLabel>();
    // `shown_` stays false here, so every update tries again and a label added later still gets
    // its text.
    if (!label)
        return;
    auto& texts = Application::Current().Get<Localization>();
    label->text = texts.Get(table, key);
    shownRevision_ = texts.SelectionRevision();
    shown_ = true;
}

namespace {
const Registrar<LocalizedText> kReg("LocalizedText", [](auto& t) {
    t.Field("table", &LocalizedText::table).Field("key", &LocalizedText::key);
});
}  // namespace

}  // namespace engine
