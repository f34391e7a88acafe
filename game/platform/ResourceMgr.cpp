// The resource cache.
#include "game/platform/ResourceMgr.h"

#include "engine/scene/Template.h"

namespace {

// A function-local static is built on first use, so the order in which other globals are
// initialised does not matter.
std::unique_ptr<ResourceMgr>& Slot() {
    static std::unique_ptr<ResourceMgr> slot;
    return slot;
}

// The inactive, persistent parent of the objects built from bundles.
engine::GameObject& BundleObjects() {
    // The handle tests false before the first use and once the holder has been destroyed; in both
    // cases a new holder is made.
    static engine::Handle<engine::GameObject> holder;
    if (!holder) {
        engine::GameObject& o = engine::GameObject::Create("BundleAssets");
        o.SetActive(false);
        engine::DontDestroyOnLoad(o);
        holder = engine::Handle<engine::GameObject>(&o);
    }
    return *holder.Get();
}

} // namespace

ResourceMgr::ResourceMgr() {
    // The default loader builds the object under the inactive holder, so it does not become active
    // in the scene. It returns null when the file yields no template.
    bundleObjectLoader = [](const engine::AssetFile& file) -> engine::GameObject* {
        auto t = engine::AssetLoaders::Load<engine::Template>(file);
        return t ? t->Instantiate(&BundleObjects()).root : nullptr;
    };
}

ResourceMgr& ResourceMgr::instance() {
    if (!Slot()) {
        Slot().reset(new ResourceMgr());
    }
    return *Slot();
}

// References obtained from instance() dangle after this; the next instance() call builds a fresh
// manager with empty caches.
void ResourceMgr::ResetInstance() {
    Slot().reset();
}

// Each path is opened once and then served from the cache, which keeps ownership: the pointer is
// good until UnloadAll. A failed open is not remembered, so the next call tries again.
engine::AssetBundle* ResourceMgr::OpenBundle(std::string_view assetBundlePath) {
    if (auto it = assetBundleCache.find(assetBundlePath); it != assetBundleCache.end()) {
        return it->second.get();
    }
    auto bundle = engine::AssetBundle::Open(assetBundlePath);
    if (!bundle) {
        return nullptr;
    }
    // Taken before the move, which leaves the unique_ptr empty.
    engine::AssetBundle* raw = bundle.get();
    assetBundleCache[std::string(assetBundlePath)] = std::move(bundle);
    return raw;
}

// The cached resources are unloaded while their bundles are still open; the bundles follow.
void ResourceMgr::UnloadAll() {
    for (auto& [key, entry] : resourceCache) {
        entry.unload();
    }
    resourceCache.clear();
    for (auto& [path, bundle] : assetBundleCache) {
        bundle->Unload(false);
    }
    assetBundleCache.clear();
}

// Drops every cached entry, without running its unload step, and leaves the bundles open.
void ResourceMgr::UnloadUnusedResources() {
    resourceCache.clear();
}

// Searches the cache by object address, so the cost grows with its size, and a resource dropped
// from the cache is no longer found.
std::optional<std::string> ResourceMgr::GetResourcePath(const void* resource) const {
    for (const auto& [key, entry] : resourceCache) {
        if (entry.object.get() == resource) {
            return key;
        }
    }
    return std::nullopt;
}
