// Scene: root lookup by path.
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace engine {

// Resolves a path by matching its first part against the roots and leaving the rest to the root's
// transform.
Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root.get();
        }
        // A miss moves on to the next root, since several roots may share a name.
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

} // namespace engine
