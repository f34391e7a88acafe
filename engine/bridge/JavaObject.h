// Objects on the platform side of the bridge, and proxies: game-side objects that implement a
// platform interface so the platform can call back into the game.
#pragma once

#include "engine/bridge/JavaValue.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A reference to a platform object (on Android a JNI global reference; on the desktop a stand-in).
// Always held by shared_ptr: the platform side may keep a reference as long as it likes.
class JavaObject : public std::enable_shared_from_this<JavaObject> {
public:
    virtual ~JavaObject() = default;

    // The object's class name; for a proxy, the interface it implements.
    virtual const std::string& ClassName() const = 0;

    // An instance method by name. A method the object does not have is logged as an error and
    // answers null, as does a call with arguments of the wrong kinds.
    virtual JavaValue Call(std::string_view method, const JavaArgs& args);
    JavaValue Call(std::string_view method) { return Call(method, JavaArgs{}); }

    // An instance field by name; unknown fields are logged and read as null.
    virtual JavaValue Get(std::string_view field) const;
};

// A game-side implementation of a platform interface. The platform calls it on whatever thread it
// likes; every call is handed to the main thread through engine::MainThreadQueue and delivered to
// Invoke there, so a proxy's handlers may touch game state freely. The proxy stays alive until its
// queued calls have run, even if the game dropped it in the meantime.
//
// Proxies must be created with std::make_shared (a call to one that is not owned by a shared_ptr
// is logged and dropped).
class JavaProxy : public JavaObject {
public:
    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}

    const std::string& ClassName() const override { return interfaceName_; }

    // Safe from any thread; answers null at once. Interface methods with results are not
    // supported: none of the game's callback interfaces has one.
    JavaValue Call(std::string_view method, const JavaArgs& args) final;
    using JavaObject::Call;

protected:
    // Main thread only, at the next drain of the main-thread queue.
    virtual void Invoke(const std::string& method, const JavaArgs& args) = 0;

private:
    std::string interfaceName_;
};

} // namespace engine
