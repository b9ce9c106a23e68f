/*
 * Keeps one table for the whole process, from component type and then method name to a callable.
 */
#include "engine/core/MethodTable.h"

#include <map>
#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::type_index, std::map<std::string, MethodTable::Method, std::less<>>>&
Table() {
    // Built on first use, so a Register call made during static initialisation finds it ready.
    static std::unordered_map<std::type_index,
                              std::map<std::string, MethodTable::Method, std::less<>>>
        t;
    return t;
}
}  // namespace

void MethodTable::Register(std::type_index type, std::string name, Method method) {
    // Registering the same type and name again replaces the earlier method.
    Table()[type][std::move(name)] = std::move(method);
}

const MethodTable::Method* MethodTable::Find(std::type_index type, std::string_view name) {
    auto& t = Table();
    auto it = t.find(type);
    if (it == t.end())
        return nullptr;
    auto m = it->second.find(name);
    return m == it->second.end() ? nullptr : &m->second;
}

}  // namespace engine
