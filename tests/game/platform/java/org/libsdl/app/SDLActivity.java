// A Java stand-in of the engine's activity for the game's tests over JNI: only its static field.
package org.libsdl.app;

public class SDLActivity {
    protected static SDLActivity mSingleton = new SDLActivity();
}
