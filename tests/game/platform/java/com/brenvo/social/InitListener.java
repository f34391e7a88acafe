// Listener of the Java stand-in social SDK (tests of the game over JNI).
package com.brenvo.social;

public interface InitListener {
    void OnInitComplete();
}
