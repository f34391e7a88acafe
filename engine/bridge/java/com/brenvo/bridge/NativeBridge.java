// The Java half of the JNI backend of the platform bridge: finds methods and fields by name for
// boxed argument lists, and makes proxies whose calls go to native code. Ships with the game.
package com.brenvo.bridge;

import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.lang.reflect.Proxy;

public final class NativeBridge {
    private NativeBridge() {}

    public static Class<?> load(ClassLoader loader, String name) throws ClassNotFoundException {
        return Class.forName(name, false, loader != null ? loader : ClassLoader.getSystemClassLoader());
    }

    // Calls the method `name` of `target` (or the static method of `cls` when target is null)
    // whose parameters accept `args`. Boxed numbers keep their kind: an Integer matches int only.
    public static Object invoke(Class<?> cls, Object target, String name, Object[] args) throws Throwable {
        final Class<?> c = target != null ? target.getClass() : cls;
        final Method m = find(c, name, args, target == null);
        if (m == null) {
            throw new NoSuchMethodException(c.getName() + "." + name + describe(args));
        }
        try {
            return m.invoke(target, args);
        } catch (InvocationTargetException e) {
            throw e.getCause();
        }
    }

    public static Object getField(Class<?> cls, Object target, String name) throws Exception {
        final Class<?> c = target != null ? target.getClass() : cls;
        for (Class<?> k = c; k != null; k = k.getSuperclass()) {
            try {
                final Field f = k.getDeclaredField(name);
                if (Modifier.isStatic(f.getModifiers()) != (target == null)) {
                    continue;
                }
                f.setAccessible(true);
                return f.get(target);
            } catch (NoSuchFieldException e) {
                // look in the superclass
            }
        }
        throw new NoSuchFieldException(c.getName() + "." + name);
    }

    public static Object newProxy(ClassLoader loader, String iface, long handle) throws ClassNotFoundException {
        final Class<?> i = load(loader, iface);
        return Proxy.newProxyInstance(i.getClassLoader(), new Class<?>[] {i}, new NativeInvocationHandler(handle));
    }

    public static String className(Object o) {
        return o instanceof Proxy ? o.getClass().getInterfaces()[0].getName() : o.getClass().getName();
    }

    // Texts cross the boundary as UTF-8 bytes (JNI's own string functions use modified UTF-8).
    public static byte[] utf8(String s) {
        return s.getBytes(java.nio.charset.StandardCharsets.UTF_8);
    }

    public static String string(byte[] b) {
        return new String(b, java.nio.charset.StandardCharsets.UTF_8);
    }

    private static Method find(Class<?> c, String name, Object[] args, boolean isStatic) {
        // Public methods through a public declaring class first (an interface's method for an
        // object of a private class), then any declared method made accessible.
        for (Method m : c.getMethods()) {
            if (fits(m, name, args, isStatic) && Modifier.isPublic(m.getDeclaringClass().getModifiers())) {
                return m;
            }
        }
        for (Class<?> k = c; k != null; k = k.getSuperclass()) {
            for (Class<?> i : k.getInterfaces()) {
                if (Modifier.isPublic(i.getModifiers())) {
                    for (Method m : i.getMethods()) {
                        if (fits(m, name, args, isStatic)) {
                            return m;
                        }
                    }
                }
            }
        }
        for (Class<?> k = c; k != null; k = k.getSuperclass()) {
            for (Method m : k.getDeclaredMethods()) {
                if (fits(m, name, args, isStatic)) {
                    try {
                        m.setAccessible(true);
                        return m;
                    } catch (RuntimeException e) {
                        // not accessible from here; keep looking
                    }
                }
            }
        }
        return null;
    }

    private static boolean fits(Method m, String name, Object[] args, boolean isStatic) {
        if (!m.getName().equals(name) || Modifier.isStatic(m.getModifiers()) != isStatic) {
            return false;
        }
        final Class<?>[] p = m.getParameterTypes();
        if (p.length != args.length) {
            return false;
        }
        for (int i = 0; i < p.length; ++i) {
            if (!accepts(p[i], args[i])) {
                return false;
            }
        }
        return true;
    }

    private static boolean accepts(Class<?> p, Object a) {
        if (a == null) {
            return !p.isPrimitive();
        }
        if (p.isPrimitive()) {
            return (p == int.class && a instanceof Integer) || (p == long.class && a instanceof Long)
                || (p == boolean.class && a instanceof Boolean) || (p == float.class && a instanceof Float)
                || (p == double.class && a instanceof Double);
        }
        return p.isInstance(a);
    }

    private static String describe(Object[] args) {
        final StringBuilder b = new StringBuilder("(");
        for (int i = 0; i < args.length; ++i) {
            b.append(i > 0 ? ", " : "").append(args[i] == null ? "null" : args[i].getClass().getSimpleName());
        }
        return b.append(")").toString();
    }
}
