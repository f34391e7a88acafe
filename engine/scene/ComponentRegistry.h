// Component types by name, so that templates (JSON object trees) can create components they
// only know by name. A type registers once at start-up:
//   engine::ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
#pragma once

#include "engine/scene/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class ComponentRegistry {
public:
    using Factory = Component& (*)(GameObject&);

    template <class T>
    static void Register(std::string name) {
        Add(std::move(name), typeid(T),
            [](GameObject& o) -> Component& { return o.AddComponent<T>(); });
    }
    // Adds a default-built component of the named type; nullptr (logged) for an unknown name.
    static Component* Create(GameObject& object, std::string_view name);
    static bool IsRegistered(std::string_view name);
    // The registered name of a component's type, or "" when it has none.
    static std::string_view NameOf(const Component& component);

private:
    static void Add(std::string name, const std::type_info& type, Factory factory);
};

} // namespace engine
