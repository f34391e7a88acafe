// Forwards every call of a bridge proxy to native code, which hands it to the game's main thread.
package com.brenvo.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

final class NativeInvocationHandler implements InvocationHandler {
    private final long handle; // the native table slot of the game's proxy object

    NativeInvocationHandler(long handle) {
        this.handle = handle;
    }

    @Override
    public Object invoke(Object proxy, Method m, Object[] args) {
        if (m.getDeclaringClass() == Object.class) {
            switch (m.getName()) {
            case "equals":
                return proxy == args[0];
            case "hashCode":
                return System.identityHashCode(proxy);
            default:
                return "NativeProxy#" + handle;
            }
        }
        nativeInvoke(handle, m.getName(), args != null ? args : new Object[0]);
        return null; // the game's listener interfaces return nothing
    }

    // Drops the native slot once the library has let go of the proxy.
    @SuppressWarnings("deprecation")
    @Override
    protected void finalize() {
        nativeRelease(handle);
    }

    private static native void nativeInvoke(long handle, String method, Object[] args);

    private static native void nativeRelease(long handle);
}
