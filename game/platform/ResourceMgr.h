// The one place the game loads assets through: by address, by resources-folder path, or by name
// from an asset bundle. Every loaded object is cached under the string it was loaded by, so a
// second request returns the same object without loading again (a lookup that allocates nothing).
// Loads are synchronous; a failed load logs, returns nothing and caches nothing. Main thread only.
#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

class ResourceMgr {
public:
    // One entry of the cache: the object, its type, and how to tell it was destroyed and how to
    // unload it (both depend on what the type supports).
    struct CachedObject {
        std::shared_ptr<void> object;
        std::type_index type = typeid(void);
        std::function<bool()> alive;
        std::function<void()> unload;
    };

    // Builds the scene-object asset of a bundle entry and returns its root, which the asset's
    // owner keeps; nullptr when it cannot. By default a "template" entry is built once, inactive,
    // under a hidden object that survives scene loads: like an asset, it is copied with
    // Instantiate, not used in place.
    using BundleObjectLoader = std::function<engine::GameObject*(const engine::AssetFile&)>;

    static ResourceMgr& instance();
    // A fresh manager (tests): both caches empty, the default bundle loader.
    static void ResetInstance();

    std::map<std::string, CachedObject, std::less<>> resourceCache;
    std::map<std::string, std::shared_ptr<engine::AssetBundle>, std::less<>> assetBundleCache;
    BundleObjectLoader bundleObjectLoader;

    template <class T>
    std::shared_ptr<T> LoadResourceFromAddressables(std::string_view address) {
        if (auto cached = FromCache<T>(address)) {
            return cached;
        }
        auto loaded = engine::Assets::LoadAddress<T>(address);
        if (!loaded) {
            engine::Log::Warning("not this resource");
            return nullptr;
        }
        AddShared(std::string(address), loaded);
        return loaded;
    }

    template <class T>
    std::shared_ptr<T> LoadResourceFromResources(std::string_view path) {
        if (auto cached = FromCache<T>(path)) {
            return cached;
        }
        auto loaded = engine::Assets::LoadResource<T>(path);
        if (!loaded) {
            engine::Log::Error("Resource not found: " + std::string(path));
            return nullptr;
        }
        AddShared(std::string(path), loaded);
        return loaded;
    }

    // The component T on the named scene-object asset of the bundle. The object belongs to the
    // bundle's loader; the pointer reads as nothing here once it has been destroyed.
    template <class T>
    T* LoadResourceFromAssetBundle(std::string_view assetBundlePath, std::string_view assetName) {
        static_assert(std::is_base_of_v<engine::Component, T>, "bundles hand out components");
        if (auto cached = FromCache<T>(assetName)) {
            return cached.get();
        }
        engine::AssetBundle* bundle = OpenBundle(assetBundlePath);
        if (bundle == nullptr) {
            engine::Log::Error("Failed to load AssetBundle: " + std::string(assetBundlePath));
            return nullptr;
        }
        T* component = nullptr;
        if (auto file = bundle->Find(assetName); file && bundleObjectLoader) {
            if (engine::GameObject* root = bundleObjectLoader(*file)) {
                component = root->GetComponent<T>();
            }
        }
        if (component == nullptr) {
            engine::Log::Error("Failed to load resource from AssetBundle: " +
                               std::string(assetName));
            return nullptr;
        }
        engine::Handle<T> handle(component);
        CachedObject entry;
        entry.object = std::shared_ptr<void>(std::shared_ptr<void>(), component); // not owned
        entry.type = typeid(T);
        entry.alive = [handle] { return handle.Get() != nullptr && !handle->IsDestroying(); };
        entry.unload = [] {};
        resourceCache[std::string(assetName)] = std::move(entry);
        return component;
    }

    // Unloads every cached object, clears the cache, then closes every bundle (objects already
    // loaded from them stay) and clears the bundle cache.
    void UnloadAll();
    // Removes the first cache entry holding `resource`, if any, and unloads the object anyway.
    template <class T>
    void UnloadResource(const std::shared_ptr<T>& resource) {
        if (!resource) {
            return;
        }
        if (auto key = GetResourcePath(resource.get())) {
            resourceCache.erase(*key);
        }
        engine::UnloadAsset(*resource);
    }
    // Drops the whole object cache; objects nobody holds any more are freed with it. Bundles stay.
    void UnloadUnusedResources();
    // The key under which `resource` is cached, by a linear search; nothing when it is not.
    std::optional<std::string> GetResourcePath(const void* resource) const;

private:
    ResourceMgr();

    // The cached object for `key` if it is a live T; a dead or differently typed entry is dropped.
    template <class T>
    std::shared_ptr<T> FromCache(std::string_view key) {
        auto it = resourceCache.find(key);
        if (it == resourceCache.end()) {
            return nullptr;
        }
        if (it->second.type == std::type_index(typeid(T)) && it->second.alive()) {
            return std::static_pointer_cast<T>(it->second.object);
        }
        resourceCache.erase(it);
        return nullptr;
    }

    template <class T>
    void AddShared(const std::string& key, const std::shared_ptr<T>& object) {
        CachedObject entry;
        entry.object = object;
        entry.type = typeid(T);
        std::weak_ptr<T> weak = object;
        entry.alive = [weak] {
            auto o = weak.lock();
            return o && engine::IsAssetAlive(*o);
        };
        entry.unload = [weak] {
            if (auto o = weak.lock()) {
                engine::UnloadAsset(*o);
            }
        };
        resourceCache[key] = std::move(entry);
    }

    engine::AssetBundle* OpenBundle(std::string_view assetBundlePath);
};
