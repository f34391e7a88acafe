// Listener of the Java stand-in ad library (tests of the game over JNI).
package com.brenvo.adsdk.base;

public interface Callback {
    void OnFail(int error, String msg);

    void OnSuccessful();
}
