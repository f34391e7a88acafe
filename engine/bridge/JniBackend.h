// The JNI backend of the bridge: classes from a Java VM, calls and fields through the Java helper
// com.brenvo.bridge.NativeBridge, proxies through java.lang.reflect.Proxy with a native
// invocation handler. Built when GAME_BRIDGE_JNI is on (Android, or the desktop JDK for tests).
#pragma once

#if defined(GAME_BRIDGE_JNI)

#include "engine/bridge/JavaClass.h"

#include <jni.h>
#include <memory>

namespace engine {

class JniBackend final : public JavaBackend {
public:
    // `vm` is the process's VM (it must outlive the backend, as VMs do). `classLoader` sees the
    // application's classes (on Android the activity's class loader), or is null for the system
    // class loader. Call on a thread attached to the VM. Null when the helper classes are
    // missing. Repeated calls give the same backend.
    static std::shared_ptr<JniBackend> Create(JavaVM* vm, jobject classLoader);

    std::shared_ptr<JavaClassImpl> FindClass(std::string_view name) override;

    // Proxies the Java side still holds (tests).
    static size_t LiveProxyCount();
};

} // namespace engine

#endif
