// Listener of the Java stand-in purchase library (tests of the game over JNI).
package com.brenvo.iap.base;

public interface IAPListener {
    void OnFail(int error);

    void OnSuccess();

    void OnSuccess(String content);
}
