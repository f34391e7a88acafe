// Scenes by key, the frame's phases for every component, deferred destruction and the
// application's pause and quit notifications. Main thread only.
//
// A frame, as the application loop drives it:
//   SceneManager::Update();      Start for new components, then Update and routines
//   SceneManager::LateUpdate();
//   SceneManager::EndFrame();    deferred destroys, then a requested scene load
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneManager {
public:
    // Builds a scene's objects; objects created with GameObject::Create land in the scene.
    using Builder = std::function<void(Scene&)>;

    // Registers (or replaces) the scene built under `key`.
    static void Register(std::string key, Builder build);
    static bool IsRegistered(std::string_view key);

    // Loads the scene in single mode: every object not marked to survive is destroyed (with
    // OnDisable and OnDestroy), then the builder runs. Asked during a frame, the load happens at
    // the end of that frame; otherwise at once. A load asked for by a builder waits until that
    // builder returns. An unknown key is logged and returns false.
    static bool LoadScene(std::string_view key);
    // The scene that new root objects go to. Before any load it is an empty scene keyed "".
    static Scene& ActiveScene();
    // The scene of the objects that survive loads.
    static Scene& PersistentScene();

    static void Update();
    static void LateUpdate();
    static void EndFrame();
    // True between Update and EndFrame.
    static bool InFrame();

    // Tells every awake component of an active object (enabled or not) that the application
    // paused or resumed, or is quitting.
    static void NotifyPause(bool paused);
    static void NotifyQuit();

    // Destroys every object of every scene now (with OnDisable and OnDestroy) and forgets the
    // active scene; registrations stay. For the end of the run and between tests.
    static void Shutdown();

    // Searches the active scene, then the persistent one, by path ("Root/Child").
    static GameObject* Find(std::string_view path);
    // The first active, enabled component of type T, in creation order.
    template <class T>
    static T* FindObjectOfType() {
        for (Component* c : Components()) {
            if (c == nullptr || !c->isActiveAndEnabled()) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c)) {
                return t;
            }
        }
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);
    friend void DontDestroyOnLoad(GameObject&);

    static const std::vector<Component*>& Components();
    static void Track(Component& c);
    static void QueueDestroy(GameObject& object);
    static void QueueDestroy(Component& component);
    static void FlushDestroys();
    static void DestroyNow(GameObject& object);
    static void DestroyComponentNow(Component& c);
    static void Untrack(Component& c);
    static void UnloadAndBuild(const std::string& key);
    static void Compact();
};

} // namespace engine
