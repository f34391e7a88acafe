// A Java stand-in of the social SDK for the game's tests over JNI.
package com.brenvo.social;

public final class SocialSdk {
    private static volatile boolean initialized;
    public static volatile String lastPurchase = "";

    public static void Init(InitListener listener) {
        new Thread(() -> {
            initialized = true;
            listener.OnInitComplete();
        }).start();
    }

    public static boolean IsInitialized() {
        return initialized;
    }

    public static void ActivateApp() {}

    public static void LogPurchase(float amount, String currency) {
        lastPurchase = amount + " " + currency;
    }
}
