// A scene object: a name, a transform, a layer, an active flag and components. Objects are owned
// by their scene (roots) or their parent's transform (children); hold a Handle<GameObject> or a
// pointer whose lifetime the owner covers, never ownership.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

// Layers are 0 to 31; a layer mask has bit (1 << layer) for each layer it contains.
using LayerMask = uint32_t;
constexpr LayerMask AllLayers = 0xFFFFFFFFu;

class GameObject final : public Object {
public:
    // Creates an object at the origin: a root of the active scene, or the last child of
    // `parent`. Active, layer 0.
    static GameObject& Create(std::string name = "GameObject", GameObject* parent = nullptr);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // The scene whose roots hold this object's tree.
    Scene& scene() const { return *scene_; }

    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active: only then do its components run.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating calls Awake (first time) and OnEnable on the components of every object of the
    // tree that becomes active in the hierarchy; deactivating calls OnDisable.
    void SetActive(bool active);
    // True from Destroy until the object is gone at the end of the frame.
    bool IsDestroying() const { return destroyPending_; }

    // Attaches a new component; Awake and OnEnable run at once if the object is active in the
    // hierarchy.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        component->cloner_ = &CopyComponent<T>;
        Attach(std::move(component));
        return ref;
    }
    // Attaches an already built component (the type registry and Instantiate use this).
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) {
                return t;
            }
        }
        return nullptr;
    }
    // Searches this object, then its descendants depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (int i = 0; i < transform_.childCount(); ++i) {
            if (T* t = transform_.GetChild(i).gameObject().GetComponentInChildren<T>(
                    includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) {
                out.push_back(t);
            }
        }
    }
    // This object's and its descendants' components of type T, depth first in sibling order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        GetComponents(out);
        for (int i = 0; i < transform_.childCount(); ++i) {
            transform_.GetChild(i).gameObject().GetComponentsInChildren(out, includeInactive);
        }
    }
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component& GetComponentAt(int index) const { return *components_[index]; }

    // The '/'-separated path of names from the root ("Canvas/Panel/Button").
    std::string Path() const;

private:
    friend class Transform;
    friend class SceneManager;
    friend class Scene;
    friend GameObject& Instantiate(const GameObject&, GameObject*);
    friend void DontDestroyOnLoad(GameObject&);

    static GameObject& InstantiateTree(const GameObject& original, GameObject* parent);
    static void MoveToPersistent(GameObject& object);

    GameObject(std::string name, Scene& scene);

    template <class T>
    static std::unique_ptr<Component> CopyComponent(const Component& c) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(c));
        } else {
            return nullptr;
        }
    }
    void Attach(std::unique_ptr<Component> component);
    // Brings activeInHierarchy of this tree in line with the flags, with the callbacks.
    void RefreshActive(bool parentActive);
    void SetSceneRecursive(Scene& scene);

    std::string name_;
    Transform transform_;
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// A copy of `original` and its whole tree (names, layers, active flags, local transforms,
// components), as the last child of `parent` or a root of the active scene. The copy's
// components get Awake and OnEnable once the whole tree is built.
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
// Destroys the object and its tree, or one component, at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Keeps the object's tree (from its root) alive through scene loads.
void DontDestroyOnLoad(GameObject& object);

} // namespace engine
