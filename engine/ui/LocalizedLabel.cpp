/*
 * Keeps a label's caption in the selected locale by comparing revision numbers. Creation does the
 * first lookup, and later updates repeat it only when the revision differs from the stored one.
 */
#include "engine/ui/LocalizedLabel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {
const Registrar<LocalizedLabel> kReg("LocalizedLabel", [](auto& t) {
    t.Field("table", &LocalizedLabel::table).Field("key", &LocalizedLabel::key);
});
}  // namespace

void LocalizedLabel::OnUpdate() {
    if (shownRevision_ != Application::Current().Get<Localization>().SelectionRevision())
        Refresh();
}

void LocalizedLabel::Refresh() {
    auto& localization = Application::Current().Get<Localization>();
    const bool first = !shownRevision_;
    // Stored even when there is no label, so the missing label is logged once and not looked for
    // again until the revision changes.
    shownRevision_ = localization.SelectionRevision();
    auto* label = Object().GetComponent<TextLabel>();
    if (!label) {
        if (first)
            Log::Error("LocalizedLabel: " + Object().Path() + " has no text label");
        return;
    }
    label->text = localization.Get(table, key);
}

}  // namespace engine
