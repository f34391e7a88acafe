// A listener interface the native tests implement with bridge proxies.
package com.brenvo.test;

public interface Listener {
    void onMessage(String text, int number);

    void onDone();
}
