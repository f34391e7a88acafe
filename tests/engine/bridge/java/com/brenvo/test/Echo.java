// A small Java class for the JNI backend's tests: overloads, fields, arrays, exceptions, and
// listener calls from a thread of its own.
package com.brenvo.test;

public class Echo {
    public static final String VERSION = "1.2";
    protected static Echo current = new Echo("current");
    private final String name;
    public int count = 7;

    public Echo(String name) {
        this.name = name;
    }

    public static Echo getInstance() {
        return current;
    }

    public static int add(int a, int b) {
        return a + b;
    }

    public static long add(long a, long b) {
        return a + b + 1000;
    }

    public static String add(String a, String b) {
        return a + b;
    }

    public static String join(String[] parts, String separator) {
        return String.join(separator, parts);
    }

    public static int sum(byte[] bytes) {
        int s = 0;
        for (byte b : bytes) {
            s += b;
        }
        return s;
    }

    public static String[] split(String text) {
        return text.split(",");
    }

    public static float half(float f) {
        return f / 2;
    }

    public static boolean isNull(Object o) {
        return o == null;
    }

    public static void fail() {
        throw new IllegalStateException("asked to fail");
    }

    public String name() {
        return name;
    }

    public java.util.List<String> names() {
        return java.util.Arrays.asList("a", "b");
    }

    // Calls the listener from a new thread, as a platform library does.
    public static void callLater(final Listener listener, final String text) {
        new Thread(() -> {
            listener.onMessage(text, 42);
            listener.onDone();
        }).start();
    }

    public static void callNow(Listener listener) {
        listener.onMessage("now", 1);
    }
}
