#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;

// Script methods callable by name: repeating calls and button clicks bound in scene files.
class MethodTable {
public:
    using Method = std::function<void(Component&)>;
    static void Register(std::type_index type, std::string name, Method method);
    static const Method* Find(std::type_index type, std::string_view name);
};

}  // namespace engine
