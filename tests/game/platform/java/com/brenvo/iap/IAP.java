// A Java stand-in of the purchase library for the game's tests over JNI: every product costs
// 4.99 USD, every purchase is confirmed, answers come from threads of their own.
package com.brenvo.iap;

import com.brenvo.iap.base.IAPListener;

public final class IAP {
    private static final IAP INSTANCE = new IAP();
    private volatile IAPListener purchases;

    public static IAP getInstance() {
        return INSTANCE;
    }

    private static void later(Runnable r) {
        new Thread(r).start();
    }

    public void Init(String store, Object activity, IAPListener init, IAPListener purchase) {
        purchases = purchase;
        later(init::OnSuccess);
    }

    public void GetProducts(String[] ids, String type, IAPListener listener) {
        final StringBuilder json = new StringBuilder("[");
        for (int i = 0; i < ids.length; ++i) {
            json.append(i > 0 ? "," : "").append("{\"id\":\"").append(ids[i])
                .append("\",\"name\":\"").append(ids[i]).append("\",\"describe\":\"\",")
                .append("\"formatPrice\":\"$4.99\",\"currency\":\"USD\",\"microPrice\":4990000}");
        }
        final String content = json.append("]").toString();
        later(() -> listener.OnSuccess(content));
    }

    public void BuyProduct(String id, String type, IAPListener listener) {
        final IAPListener p = purchases;
        later(() -> p.OnSuccess(id));
    }
}
