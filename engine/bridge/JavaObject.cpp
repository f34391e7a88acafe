// Platform objects and proxies.
#include "engine/bridge/JavaObject.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace engine {

// The fallback for objects that do not override Call; the argument count is logged because a
// method may be known under another count.
JavaValue JavaObject::Call(std::string_view method, const JavaArgs& args) {
    Log::Error("bridge: " + ClassName() + " has no method " + std::string(method) + " with " +
               std::to_string(args.size()) + " arguments");
    return {};
}

JavaValue JavaObject::Get(std::string_view field) const {
    Log::Error("bridge: " + ClassName() + " has no field " + std::string(field));
    return {};
}

JavaValue JavaProxy::Call(std::string_view method, const JavaArgs& args) {
    // Yields null when no shared_ptr owns the proxy, which is also the case during its
    // constructor.
    std::shared_ptr<JavaObject> self = weak_from_this().lock();
    if (!self) {
        Log::Error("bridge: proxy " + ClassName() + " is not owned by a shared_ptr; " +
                   std::string(method) + " dropped");
        return {};
    }
    // The name and arguments are copied because the caller's may be gone when the queue drains.
    // The captured self keeps the proxy alive until Invoke has run.
    MainThreadQueue::Post([self = std::static_pointer_cast<JavaProxy>(std::move(self)),
                           name = std::string(method), args]() { self->Invoke(name, args); });
    return {};
}

} // namespace engine
