// The gift pack window: data is the gift id in decimal. Each gift's own layout (the template
// named by its productName) is built inside the window the first time that gift is shown and
// kept; the window closes itself when the gift's purchase succeeds.
#pragma once

#include "game/core/GiftConfig.h"
#include "game/ui/views/BaseWindows.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}
class GiftItem;
class IAP;

class GiftDialog : public BaseWindows {
public:
    // Parent of the gift layouts (the window's root when unset).
    engine::Handle<engine::GameObject> content;
    GiftConfig config;
    std::map<int32_t, engine::Handle<GiftItem>> giftDict;

    GiftDialog() = default;
    GiftDialog(const GiftDialog& other);
    ~GiftDialog() override;

    void OnEnter(int order, std::string_view data) override;
    void OnExit() override;
    void OnBuySuccessful(const std::string& productId);
    std::string_view ClassName() const override { return "GiftDialog"; }

    // The layout shown now, or nullptr.
    GiftItem* shown() const { return shown_.Get(); }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Unsubscribe();
    engine::Handle<GiftItem> shown_;
    // The bridge is held weakly: one that is gone first has nothing left to undo.
    std::weak_ptr<IAP> iap_;
    int token_ = 0;
};
