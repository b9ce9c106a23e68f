/*
 * OnCreate checks a process-wide handle: while it holds a live component, the new object destroys
 * itself; otherwise it registers and survives scene loads.
 */
#include "PersistentAudioScript.h"

#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace {
const engine::Registrar<PersistentAudio> reg("PersistentAudio");
}  // namespace

engine::ProcessValue<engine::Handle<PersistentAudio>> PersistentAudio::instance;

void PersistentAudio::OnCreate() {
    if (instance.Get()) {
        Object().Destroy();
        return;
    }
    instance = engine::Handle<PersistentAudio>(this);
    Object().KeepAcrossLoads();
}
