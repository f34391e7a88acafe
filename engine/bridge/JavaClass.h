// Platform classes reached by name: static calls and static fields, behind a replaceable backend
// (the desktop registry of stand-ins here; JNI on Android).
#pragma once

#include "engine/bridge/JavaObject.h"
#include "engine/bridge/JavaValue.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// What a backend supplies for one class.
class JavaClassImpl {
public:
    virtual ~JavaClassImpl() = default;
    // Unknown members are logged as errors and answer null.
    virtual JavaValue CallStatic(std::string_view method, const JavaArgs& args);
    virtual JavaValue GetStatic(std::string_view field);

    const std::string& Name() const { return name_; }

protected:
    explicit JavaClassImpl(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

// Resolves class names ("com.brenvo.iap.IAP"); null when there is no such class.
class JavaBackend {
public:
    virtual ~JavaBackend() = default;
    virtual std::shared_ptr<JavaClassImpl> FindClass(std::string_view name) = 0;
};

// The process-wide bridge. By default classes come from a registry that the desktop stand-ins
// fill; an Android build installs a JNI backend instead.
class JavaBridge {
public:
    // Registry backend: `impl` answers for `name` from now on (replacing an earlier one).
    static void RegisterClass(std::shared_ptr<JavaClassImpl> impl);
    static void UnregisterClass(std::string_view name);

    // A backend other than the registry (null restores the registry).
    static void SetBackend(std::shared_ptr<JavaBackend> backend);

    static std::shared_ptr<JavaClassImpl> FindClass(std::string_view name);

    // Empties the registry and restores it as the backend (tests).
    static void Reset();
};

// A class handle as the game uses it. A handle to a class that does not exist is valid to use:
// every call logs an error and answers null, as a missing library would on a device.
class JavaClass {
public:
    explicit JavaClass(std::string name);

    bool IsValid() const { return impl_ != nullptr; }
    const std::string& Name() const { return name_; }

    JavaValue CallStatic(std::string_view method, const JavaArgs& args = {}) const;
    JavaValue GetStatic(std::string_view field) const;

private:
    std::string name_;
    std::shared_ptr<JavaClassImpl> impl_;
};

} // namespace engine
