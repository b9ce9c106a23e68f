#include "GameScript.h"

engine::ProcessValue<bool> GameScript::menuMode{false};
