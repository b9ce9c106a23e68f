// Any bytes as the preference file: opening never crashes, and a save afterwards is either
// durable or reported; it is never lost silently.
#include <cstdio>
#include <cstdlib>

#include "FuzzEnv.h"
#include "engine/prefs/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Env env;
    const auto file = env.Fresh("prefs.sqlite", data, size);
    {
        engine::PreferenceStore store(file);
        store.GetInt("Sound");
        store.GetString("username");
        store.SetInt("Sound", 7);
        store.SetString("username", "Brave#1234");
        store.Save();
    }
    if (env.App().Log().ContainsPrefix("PreferenceStore: save failed"))
        return 0;
    engine::PreferenceStore reopened(file);
    if (reopened.GetInt("Sound") != 7 || reopened.GetString("username") != "Brave#1234") {
        std::fprintf(stderr, "a save without an error line was lost\n");
        std::abort();
    }
    return 0;
}
