// A Java stand-in of the ad library for the game's tests over JNI: every answer comes from a
// thread of its own; rewarded ads are always watched to the end.
package com.brenvo.adsdk;

import com.brenvo.adsdk.base.AdShowAdListener;
import com.brenvo.adsdk.base.Callback;

public final class AdSdk {
    private static final AdSdk INSTANCE = new AdSdk();
    public static volatile String csjInfo = "";

    public static AdSdk getInstance() {
        return INSTANCE;
    }

    private static void later(Runnable r) {
        new Thread(r).start();
    }

    public void SetCsjInfo(String appId, String appKey, String reward, String interstitial) {
        csjInfo = appId + "," + appKey + "," + reward + "," + interstitial;
    }

    public void Init(String platform, Object activity, Callback callback) {
        later(() -> {
            if (activity == null) {
                callback.OnFail(1, "no activity");
            } else {
                callback.OnSuccessful();
            }
        });
    }

    public void LoadRewardAd(String placement, Callback callback) {
        later(callback::OnSuccessful);
    }

    public void LoadInterstitialAd(String placement, Callback callback) {
        later(callback::OnSuccessful);
    }

    public void ShowRewardAd(AdShowAdListener listener) {
        later(() -> {
            listener.OnShow();
            listener.OnRewarded();
            listener.OnClose();
        });
    }

    public void ShowInterstitialAd(AdShowAdListener listener) {
        later(() -> {
            listener.OnShow();
            listener.OnClose();
        });
    }
}
