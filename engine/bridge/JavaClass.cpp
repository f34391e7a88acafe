// The class registry and class handles.
#include "engine/bridge/JavaClass.h"

#include "engine/base/Log.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

// The default backend: a locked map from class name to implementation. Lookups hand out shared
// ownership, so a class that is removed or replaced stays usable by handles that already resolved
// it.
class Registry final : public JavaBackend {
public:
    std::shared_ptr<JavaClassImpl> FindClass(std::string_view name) override {
        std::lock_guard lock(mutex_);
        auto it = classes_.find(name);
        return it != classes_.end() ? it->second : nullptr;
    }
    void Add(std::shared_ptr<JavaClassImpl> impl) {
        std::lock_guard lock(mutex_);
        // The name is copied first because Name() refers to a string inside impl, which is moved
        // away on the next line.
        std::string name = impl->Name();
        classes_[std::move(name)] = std::move(impl);
    }
    void Remove(std::string_view name) {
        std::lock_guard lock(mutex_);
        // Found first and erased by iterator, since std::map::erase does not take a string_view
        // key before C++23, while find does through std::less<>.
        auto it = classes_.find(name);
        if (it != classes_.end()) {
            classes_.erase(it);
        }
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        classes_.clear();
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<JavaClassImpl>, std::less<>> classes_;
};

// Built on first use, so classes can be registered during static initialisation in whatever order
// the translation units start.
std::shared_ptr<Registry>& TheRegistry() {
    static std::shared_ptr<Registry> registry = std::make_shared<Registry>();
    return registry;
}

std::mutex g_backendMutex;
// Null means the registry answers.
std::shared_ptr<JavaBackend> g_backend;

// Returns an owning copy, so the lookup runs outside g_backendMutex and the backend survives it
// even if SetBackend swaps it meanwhile.
std::shared_ptr<JavaBackend> Backend() {
    std::lock_guard lock(g_backendMutex);
    if (g_backend) {
        return g_backend;
    }
    return TheRegistry();
}

} // namespace

JavaValue JavaClassImpl::CallStatic(std::string_view method, const JavaArgs& args) {
    Log::Error("bridge: " + name_ + " has no static method " + std::string(method) + " with " +
               std::to_string(args.size()) + " arguments");
    return {};
}

JavaValue JavaClassImpl::GetStatic(std::string_view field) {
    Log::Error("bridge: " + name_ + " has no static field " + std::string(field));
    return {};
}

// A null impl is ignored. Registering does not select the registry: while another backend is set,
// the class stays out of reach until SetBackend(nullptr) or Reset.
void JavaBridge::RegisterClass(std::shared_ptr<JavaClassImpl> impl) {
    if (impl) {
        TheRegistry()->Add(std::move(impl));
    }
}

void JavaBridge::UnregisterClass(std::string_view name) {
    TheRegistry()->Remove(name);
}

void JavaBridge::SetBackend(std::shared_ptr<JavaBackend> backend) {
    std::lock_guard lock(g_backendMutex);
    g_backend = std::move(backend);
}

std::shared_ptr<JavaClassImpl> JavaBridge::FindClass(std::string_view name) {
    return Backend()->FindClass(name);
}

void JavaBridge::Reset() {
    TheRegistry()->Clear();
    SetBackend(nullptr);
}

// Resolves the class once, here; name_ is declared before impl_, so it is ready for the lookup. A
// handle made before its class is registered stays invalid, and a later replacement does not reach
// existing handles.
JavaClass::JavaClass(std::string name)
    : name_(std::move(name)), impl_(JavaBridge::FindClass(name_)) {
    if (!impl_) {
        Log::Error("bridge: class not found: " + name_);
    }
}

JavaValue JavaClass::CallStatic(std::string_view method, const JavaArgs& args) const {
    if (!impl_) {
        Log::Error("bridge: " + std::string(method) + " on missing class " + name_);
        return {};
    }
    return impl_->CallStatic(method, args);
}

JavaValue JavaClass::GetStatic(std::string_view field) const {
    if (!impl_) {
        Log::Error("bridge: field " + std::string(field) + " of missing class " + name_);
        return {};
    }
    return impl_->GetStatic(field);
}

} // namespace engine
