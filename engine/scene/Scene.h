// A scene: a set of root objects loaded together under one key. Objects marked to survive scene
// loads live in a scene of their own that is never unloaded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string key) : key_(std::move(key)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& key() const { return key_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject& GetRoot(int index) const { return *roots_[index]; }
    // The object at a '/'-separated path starting with a root's name, or nullptr.
    GameObject* Find(std::string_view path) const;

private:
    friend class Transform;
    friend class GameObject;
    friend class SceneManager;

    std::string key_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace engine
