// A Java stand-in of the analytics client for the game's tests over JNI: keeps every event as text.
package com.brenvo.analytics;

import java.util.ArrayList;
import java.util.List;

public final class Analytics {
    private static final List<String> EVENTS = new ArrayList<>();

    public static synchronized void TrackEvent(String name, String[] keys, String[] values) {
        final StringBuilder b = new StringBuilder(name);
        for (int i = 0; i < keys.length; ++i) {
            b.append(i == 0 ? " {" : ", ").append(keys[i]).append('=').append(values[i]);
        }
        EVENTS.add(keys.length > 0 ? b.append('}').toString() : b.toString());
    }

    public static synchronized String[] Events() {
        return EVENTS.toArray(new String[0]);
    }
}
