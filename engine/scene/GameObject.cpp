// GameObject: creation, activation with its callbacks, cloning and the destroy requests.
#include "engine/scene/GameObject.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <cassert>
#include <typeinfo>

namespace engine {
// Builds the tree of scene objects, keeps its activity flags in line and copies or moves whole
// subtrees. A parent's transform or a scene's root list owns each object, so changing place means
// moving a unique_ptr between those lists. Activity flows downwards: SetActive changes one
// object's own flag, and RefreshActive recomputes the combined flag and runs the callbacks.
// Instantiating builds the copy under an inactive holder, remaps its references and only then
// moves it to its final parent.
GameObject::GameObject(std::string name, Scene& scene)
    : name_(std::move(name)), transform_(*this), scene_(&scene) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    Scene& scene = parent ? *parent->scene_ : SceneManager::ActiveScene();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene));
    GameObject& ref = *object;
    if (parent) {
        ref.transform_.parent_ = &parent->transform_;
        // The flag can be written directly because a new object has no components yet, so no
        // callback is due.
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->transform_.children_.push_back(std::move(object));
    } else {
        scene.roots_.push_back(std::move(object));
    }
    return ref;
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are 0 to 31");
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    activeSelf_ = active;
    const Transform* parent = transform_.parent_;
    // A root has no parent to switch it off, so it counts as having an active one.
    RefreshActive(parent ? parent->gameObject_.activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk here. If a parent is switched on while a child's own flag
    // is off, the child stays inactive and nothing below it is visited.
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    // Callbacks may add components or change activity again: walk by index and re-check.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Reads the member again, not `now`: if a callback deactivates this object, the remaining
        // components take the disable branch.
        if (activeInHierarchy_) {
            if (!c.awoken_) {
                // Set before the call, so that an Awake which toggles its own object cannot be run
                // a second time by the nested refresh.
                c.awoken_ = true;
                c.Awake();
            }
            // Awake may have disabled the component, deactivated the object or already caused
            // OnEnable, so all three are checked after it.
            if (c.enabled_ && !c.enableCalled_ && activeInHierarchy_) {
                c.CallEnable();
            }
        } else if (c.enableCalled_) {
            c.CallDisable();
        }
    }
    for (size_t i = 0; i < transform_.children_.size(); ++i) {
        transform_.children_[i]->RefreshActive(activeInHierarchy_);
    }
}

void GameObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& child : transform_.children_) {
        child->SetSceneRecursive(scene);
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    assert(c.gameObject_ == nullptr && "component already attached");
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    SceneManager::Track(c);
    // Runs even on an inactive object, unlike Awake; MonoSingleton relies on this to claim its
    // instance.
    c.OnCreated();
    if (activeInHierarchy_) {
        c.awoken_ = true;
        c.Awake();
        if (c.enabled_ && !c.enableCalled_ && activeInHierarchy_) {
            c.CallEnable();
        }
    }
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent_; t; t = t->parent_) {
        // Prepends each ancestor in turn: "Button" becomes "Panel/Button", then
        // "Canvas/Panel/Button".
        path.insert(0, t->gameObject_.name_ + "/");
    }
    return path;
}

namespace {

// Copies the tree without callbacks: every copy starts inactive in the hierarchy.
GameObject& CopyTree(const GameObject& original, GameObject* parent, CloneMap& map,
                     std::vector<Component*>& copies) {
    GameObject& copy = GameObject::Create(original.name(), parent);
    // Original and copy are paired for objects as well as components, so references to either kind
    // can be remapped later.
    map.Add(const_cast<GameObject*>(&original), &copy);
    copy.SetLayer(original.layer());
    copy.SetActive(original.activeSelf()); // under the inactive holder: no callbacks
    const Transform& from = original.transform();
    copy.transform().SetLocalPosition(from.localPosition());
    copy.transform().SetLocalRotation(from.localRotation());
    copy.transform().SetLocalScale(from.localScale());
    for (int i = 0; i < original.componentCount(); ++i) {
        const Component& c = original.GetComponentAt(i);
        if (c.IsDestroying()) {
            continue;
        }
        std::unique_ptr<Component> dup = c.Clone();
        if (!dup) {
            Log::Error(std::string("Instantiate: component ") + typeid(c).name() + " of \"" +
                       original.name() + "\" cannot be copied; skipped");
            continue;
        }
        // The raw pointer is recorded before ownership moves into the copy; it stays valid because
        // the component itself does not move in memory.
        map.Add(const_cast<Component*>(&c), dup.get());
        copies.push_back(dup.get());
        copy.AddComponent(std::move(dup));
    }
    for (int i = 0; i < from.childCount(); ++i) {
        CopyTree(from.GetChild(i).gameObject(), &copy, map, copies);
    }
    return copy;
}

} // namespace

GameObject& GameObject::InstantiateTree(const GameObject& original, GameObject* parent) {
    // The copies are built inactive so that no callback sees a half-built tree.
    CloneMap map;
    std::vector<Component*> copies;
    GameObject& holder = GameObject::Create("", parent);
    // Both flags are set by hand, since the holder has no components to notify. Objects created
    // below it inherit the inactive state.
    holder.activeSelf_ = false;
    holder.activeInHierarchy_ = false;
    GameObject& copy = CopyTree(original, &holder, map, copies);
    // Remapping waits until the whole tree is copied, because a component may refer to an object
    // that comes later in the walk.
    for (Component* c : copies) {
        c->RemapReferences(map);
    }
    // Move the copy out of the holder (local values kept), then drop the empty holder.
    copy.transform().SetParent(parent ? &parent->transform() : nullptr, false);
    auto& siblings = holder.transform().Siblings();
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == &holder) {
            // Erasing the owning pointer destroys the holder at once instead of queueing it. The
            // copy must have left by now, or it would be destroyed too.
            siblings.erase(it);
            break;
        }
    }
    return copy;
}

void Destroy(GameObject& object) {
    SceneManager::QueueDestroy(object);
}
void Destroy(Component& component) {
    SceneManager::QueueDestroy(component);
}

void GameObject::MoveToPersistent(GameObject& object) {
    // Only roots are listed in a scene, so the whole tree moves even when a deep child was passed.
    GameObject& root = object.transform().root().gameObject();
    Scene& persistent = SceneManager::PersistentScene();
    if (root.scene_ == &persistent) {
        return;
    }
    auto& roots = root.scene_->roots_;
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == &root) {
            // Ownership is taken out before the erase, which would otherwise delete the tree.
            std::unique_ptr<GameObject> owned = std::move(*it);
            roots.erase(it);
            persistent.roots_.push_back(std::move(owned));
            break;
        }
    }
    root.SetSceneRecursive(persistent);
}

} // namespace engine

namespace engine {

GameObject& Instantiate(const GameObject& original, GameObject* parent) {
    return GameObject::InstantiateTree(original, parent);
}

void DontDestroyOnLoad(GameObject& object) {
    GameObject::MoveToPersistent(object);
}

} // namespace engine
