// SceneManager: the update list, deferred destruction and scene loads.
#include "engine/scene/SceneManager.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>
#include <unordered_map>

namespace engine {
namespace {

struct State {
    std::unordered_map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    // Every attached component in creation order; destroyed ones leave a nullptr until the
    // list is compacted at the end of the frame.
    std::vector<Component*> components;
    size_t holes = 0;
    // Destroy requests, as handles: an object may already be gone with its parent.
    std::vector<Handle<GameObject>> pendingObjects;
    std::vector<Handle<Component>> pendingComponents;
    std::vector<Handle<GameObject>> workObjects;
    std::vector<Handle<Component>> workComponents;
    std::optional<std::string> pendingScene;
    bool inFrame = false;
    bool building = false; // a builder is running: loads it asks for wait until it returns
};

State& S() {
    static State state;
    return state;
}

} // namespace

void SceneManager::Compact() {
    State& s = S();
    if (s.holes == 0) {
        return;
    }
    size_t out = 0;
    for (Component* c : s.components) {
        if (c) {
            c->listIndex_ = out;
            s.components[out++] = c;
        }
    }
    s.components.resize(out);
    s.holes = 0;
}

void SceneManager::Register(std::string key, Builder build) {
    S().builders[std::move(key)] = std::move(build);
}

bool SceneManager::IsRegistered(std::string_view key) {
    return S().builders.contains(std::string(key));
}

Scene& SceneManager::ActiveScene() {
    State& s = S();
    if (!s.active) {
        s.active = std::make_unique<Scene>("");
    }
    return *s.active;
}

Scene& SceneManager::PersistentScene() {
    State& s = S();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    }
    return *s.persistent;
}

bool SceneManager::LoadScene(std::string_view key) {
    State& s = S();
    if (!IsRegistered(key)) {
        Log::Error("SceneManager.LoadScene: no scene registered as \"" + std::string(key) + "\"");
        return false;
    }
    if (s.inFrame || s.building) {
        s.pendingScene = std::string(key);
        return true;
    }
    UnloadAndBuild(std::string(key));
    // A builder that asked for another scene (outside a frame) gets it now, once it is done.
    for (int hops = 0; s.pendingScene && hops < 8; ++hops) {
        const std::string next = std::move(*s.pendingScene);
        s.pendingScene.reset();
        UnloadAndBuild(next);
    }
    return true;
}

bool SceneManager::InFrame() {
    return S().inFrame;
}

const std::vector<Component*>& SceneManager::Components() {
    return S().components;
}

void SceneManager::Track(Component& c) {
    State& s = S();
    c.listIndex_ = s.components.size();
    s.components.push_back(&c);
}

void SceneManager::Untrack(Component& c) {
    State& s = S();
    assert(c.listIndex_ < s.components.size() && s.components[c.listIndex_] == &c &&
           "update list out of step");
    s.components[c.listIndex_] = nullptr;
    ++s.holes;
}

void SceneManager::Update() {
    State& s = S();
    s.inFrame = true;
    // Components attached during this phase wait for the next frame: n is fixed first. The
    // list only grows during the phases (removals happen in EndFrame), so indexes stay valid.
    const size_t n = s.components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = s.components[i];
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Component* c = s.components[i];
        if (c && c->started_ && c->isActiveAndEnabled()) {
            c->Update();
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Component* c = s.components[i];
        if (c && !c->routines_.empty() && c->isActiveAndEnabled()) {
            c->StepRoutines();
        }
    }
}

void SceneManager::LateUpdate() {
    State& s = S();
    const size_t n = s.components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = s.components[i];
        if (c && c->started_ && c->isActiveAndEnabled()) {
            c->LateUpdate();
        }
    }
}

void SceneManager::EndFrame() {
    State& s = S();
    FlushDestroys();
    if (s.pendingScene) {
        const std::string key = std::move(*s.pendingScene);
        s.pendingScene.reset();
        UnloadAndBuild(key);
        FlushDestroys();
    }
    Compact();
    s.inFrame = false;
}

void SceneManager::NotifyPause(bool paused) {
    State& s = S();
    const size_t n = s.components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = s.components[i];
        if (c && c->awoken_ && c->gameObject().activeInHierarchy()) {
            c->OnApplicationPause(paused);
        }
    }
}

void SceneManager::NotifyQuit() {
    State& s = S();
    const size_t n = s.components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = s.components[i];
        if (c && c->awoken_ && c->gameObject().activeInHierarchy()) {
            c->OnApplicationQuit();
        }
    }
}

void SceneManager::QueueDestroy(GameObject& object) {
    if (object.destroyPending_) {
        return;
    }
    object.destroyPending_ = true;
    S().pendingObjects.push_back(&object);
}

void SceneManager::QueueDestroy(Component& component) {
    if (component.destroyPending_) {
        return;
    }
    component.destroyPending_ = true;
    S().pendingComponents.push_back(&component);
}

void SceneManager::FlushDestroys() {
    State& s = S();
    // Callbacks may ask for more destroys; keep going until none is left. The two work lists
    // keep their capacity, so a steady stream of destroys allocates nothing here.
    while (!s.pendingObjects.empty() || !s.pendingComponents.empty()) {
        s.workObjects.swap(s.pendingObjects);
        s.workComponents.swap(s.pendingComponents);
        for (const Handle<Component>& h : s.workComponents) {
            if (Component* c = h.Get()) {
                DestroyComponentNow(*c);
            }
        }
        for (const Handle<GameObject>& h : s.workObjects) {
            if (GameObject* o = h.Get()) {
                DestroyNow(*o);
            }
        }
        s.workObjects.clear();
        s.workComponents.clear();
    }
}

void SceneManager::DestroyNow(GameObject& object) {
    const Handle<GameObject> handle(&object);
    // Mark the whole tree first so callbacks see it as going; then disable it (as a
    // deactivation would) and call OnDestroy on everything that woke.
    auto mark = [](auto& self, GameObject& o) -> void {
        o.destroyPending_ = true;
        for (auto& child : o.transform_.children_) {
            self(self, *child);
        }
    };
    mark(mark, object);
    if (object.activeInHierarchy_) {
        const bool self = object.activeSelf_;
        object.activeSelf_ = false;
        object.RefreshActive(true);
        object.activeSelf_ = self;
    }
    std::vector<GameObject*> stack; // small trees; a destroy is not a per-frame steady path
    stack.push_back(&object);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroyPending_ = true;
            c.StopAllCoroutines();
            if (c.awoken_) {
                c.awoken_ = false; // OnDestroy runs once
                c.OnDestroy();
            }
        }
        for (int i = o->transform().childCount() - 1; i >= 0; --i) {
            GameObject& child = o->transform().GetChild(i).gameObject();
            child.destroyPending_ = true;
            stack.push_back(&child);
        }
    }
    if (!handle.Get()) {
        return; // a callback cannot delete it (deletes only happen here), but stay safe
    }
    // Untrack every component of the tree, then release the tree from its owner.
    stack.push_back(&object);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) {
            Untrack(*c);
        }
        for (auto& child : o->transform_.children_) {
            stack.push_back(child.get());
        }
    }
    auto& siblings = object.transform_.Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& p) { return p.get() == &object; });
    assert(it != siblings.end() && "object missing from its owner");
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    owned.reset();
}

void SceneManager::DestroyComponentNow(Component& c) {
    GameObject& owner = *c.gameObject_;
    if (c.enableCalled_) {
        c.CallDisable();
    }
    c.StopAllCoroutines();
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    Untrack(c);
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    assert(it != owner.components_.end() && "component missing from its object");
    std::unique_ptr<Component> owned = std::move(*it);
    owner.components_.erase(it);
    owned.reset();
}

void SceneManager::UnloadAndBuild(const std::string& key) {
    State& s = S();
    auto found = s.builders.find(key);
    if (found == s.builders.end()) {
        Log::Error("SceneManager.LoadScene: no scene registered as \"" + key + "\"");
        return;
    }
    // Objects created while the old scene goes away land in the new one.
    std::unique_ptr<Scene> old = std::move(s.active);
    s.active = std::make_unique<Scene>(key);
    if (old) {
        while (!old->roots_.empty()) {
            DestroyNow(*old->roots_.front());
        }
    }
    FlushDestroys();
    old.reset();
    Compact();
    const Builder build = found->second; // a copy: the builder may register scenes
    s.building = true;
    build(*s.active);
    s.building = false;
}

void SceneManager::Shutdown() {
    State& s = S();
    for (int pass = 0; pass < 4; ++pass) {
        for (Scene* scene : {s.active.get(), s.persistent.get()}) {
            while (scene && !scene->roots_.empty()) {
                DestroyNow(*scene->roots_.front());
            }
        }
        FlushDestroys();
    }
    s.active.reset();
    s.persistent.reset();
    s.pendingScene.reset();
    s.pendingObjects.clear();
    s.pendingComponents.clear();
    Compact();
    assert(s.components.empty() && "components outlived shutdown");
    s.inFrame = false;
}

GameObject* SceneManager::Find(std::string_view path) {
    State& s = S();
    if (s.active) {
        if (GameObject* o = s.active->Find(path)) {
            return o;
        }
    }
    return s.persistent ? s.persistent->Find(path) : nullptr;
}

} // namespace engine
