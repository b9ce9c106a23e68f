#include "Constants.h"

#include <optional>

#include "engine/core/ProcessValue.h"
#include "engine/files/PackagedFiles.h"

namespace {
// One value per application, so that every test starts as a fresh process would.
const engine::ProcessValue<std::optional<std::string>> filmsPath;
}  // namespace

const Constants::FolderPath Constants::FILMS_PATH;

const std::string& Constants::FolderPath::Get() const {
    auto& value = filmsPath.Get();
    if (!value) {
        value = engine::Application::Current().Get<engine::PackagedFiles>().Folder().string();
    }
    return *value;
}
