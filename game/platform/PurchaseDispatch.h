// Grants what a successful purchase bought, by the product id's prefix: "role" + N unlocks role
// 100 + N, "doub(lerole)" + N its double model, "coin" a coin pack (doubled at its first
// purchase), any other id is a gift pack. A reported purchase is granted one frame later, from the
// game's own frame, never in the frame (or the library callback) that reported it. Main thread
// only.
#pragma once

#include "game/platform/PurchaseGrants.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IAP;

class PurchaseDispatch {
public:
    explicit PurchaseDispatch(PurchaseGrants& grants) : grants_(grants) {}
    ~PurchaseDispatch();
    PurchaseDispatch(const PurchaseDispatch&) = delete;
    PurchaseDispatch& operator=(const PurchaseDispatch&) = delete;

    // Adds OnBuySuccessful to the bridge's BuyProductSuccessfulEvent (after its other handlers);
    // undone by Disconnect or destruction. The bridge is held weakly: one that is gone first
    // simply has nothing left to undo.
    void Connect(const std::shared_ptr<IAP>& iap);
    void Disconnect();

    // Keeps the id for the next frame.
    void OnBuySuccessful(const std::string& id);
    // Once per frame: grants every purchase kept in an earlier frame, in order.
    void Update();
    // The grant itself.
    void Dispatch(const std::string& id);

    size_t PendingCount() const { return pending_.size(); }

private:
    struct Pending {
        std::string id;
        int64_t frame;
    };
    PurchaseGrants& grants_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_; // reused each frame
    std::vector<Pending> kept_;
    std::weak_ptr<IAP> iap_;
    int token_ = 0;
};
