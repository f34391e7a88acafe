// Show listener of the Java stand-in ad library (tests of the game over JNI).
package com.brenvo.adsdk.base;

public interface AdShowAdListener {
    void OnFail(int errorCode, String msg);

    void OnShow();

    void OnRewarded();

    void OnClose();
}
