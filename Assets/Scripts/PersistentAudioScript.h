#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/core/ProcessValue.h"

// Sits on the music object. The first music object of a run is kept across every scene load;
// each later copy (a new load of a scene that holds one) destroys itself as it is created, so
// the music neither restarts nor doubles. Put it before the object's audio source, so that a
// copy goes before its source starts.
class PersistentAudio : public engine::Script {
public:
    void OnCreate() override;

private:
    // The component whose object survives all loads; empty until the first music object is
    // created, and empty again only if that object is destroyed.
    static engine::ProcessValue<engine::Handle<PersistentAudio>> instance;
};
