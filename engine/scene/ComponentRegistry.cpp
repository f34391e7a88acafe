// ComponentRegistry: the name table.
#include "engine/scene/ComponentRegistry.h"

#include "engine/base/Log.h"

#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {

// Keeps two tables, one from name to factory and one from type to name, which registration fills
// together and lookups read. Each table is a static inside a function, built on first use, so a
// registration that runs during static initialisation of another source file finds it ready.
struct Entry {
    ComponentRegistry::Factory factory;
    std::type_index type;
};

std::unordered_map<std::string, Entry>& ByName() {
    static std::unordered_map<std::string, Entry> table;
    return table;
}
std::unordered_map<std::type_index, std::string>& ByType() {
    static std::unordered_map<std::type_index, std::string> table;
    return table;
}

} // namespace

void ComponentRegistry::Add(std::string name, const std::type_info& type, Factory factory) {
    // The name is copied here first because the next statement moves it away.
    ByType()[std::type_index(type)] = name;
    ByName().insert_or_assign(std::move(name), Entry{factory, std::type_index(type)});
}

Component* ComponentRegistry::Create(GameObject& object, std::string_view name) {
    auto it = ByName().find(std::string(name));
    if (it == ByName().end()) {
        Log::Error("ComponentRegistry: no component type named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return &it->second.factory(object);
}

bool ComponentRegistry::IsRegistered(std::string_view name) {
    return ByName().contains(std::string(name));
}

std::string_view ComponentRegistry::NameOf(const Component& component) {
    // typeid on the reference gives the component's dynamic type, so a derived class needs its own
    // registration to have a name.
    auto it = ByType().find(std::type_index(typeid(component)));
    return it == ByType().end() ? std::string_view{} : std::string_view(it->second);
}

} // namespace engine
