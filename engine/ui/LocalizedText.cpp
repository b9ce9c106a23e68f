#include "engine/ui/LocalizedText.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {
const Registrar<LocalizedText> kReg("LocalizedText", [](auto& t) {
    t.Field("table", &LocalizedText::table).Field("key", &LocalizedText::key);
});
}  // namespace

void LocalizedText::OnUpdate() {
    if (revision_ != Application::Current().Get<Localization>().SelectionRevision() ||
        shownKey_ != key)
        Refresh();
}

void LocalizedText::Refresh() {
    auto& texts = Application::Current().Get<Localization>();
    revision_ = texts.SelectionRevision();
    shownKey_ = key;
    if (key.empty())
        return;
    auto* label = Object().GetComponent<TextLabel>();
    if (!label) {
        Log::Error("LocalizedText on " + Object().Path() + ": no text label to write \"" + key +
                   "\" into");
        return;
    }
    label->text = texts.Get(table, key);
}

}  // namespace engine
