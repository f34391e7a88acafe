// One shop item entry: its picture, name and price, and the marker of its state: undiscovered
// (its chain has not started), locked, buyable and affordable, or sold. While enabled it follows
// the item through the game's events; a tap opens the purchase confirmation for a buyable item
// and the information window (with the unlock hint) otherwise.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/EnhancementConfig.h"

#include <cstdint>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class ItemEnhancement : public engine::Component {
public:
    engine::Handle<engine::GameObject> tipImage;
    engine::Handle<engine::GameObject> sellImage;
    engine::Handle<engine::Image> avartar;
    engine::Handle<engine::GameObject> lockImage;
    engine::Handle<engine::GameObject> markImage;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> priceText;
    EnhancementConfig config;

    ItemEnhancement() = default;
    ItemEnhancement(const ItemEnhancement& other);

    void SetData(const EnhancementConfig& record);
    void OnClickSelf();

    bool hasConfig() const { return hasConfig_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Init();
    void UpdateState();
    void UnlockedItem(int32_t id);
    void OnSellItem(int32_t kind, int32_t id);
    void Subscribe();
    void Unsubscribe();

    bool hasConfig_ = false;
    bool subscribed_ = false;
    bool wired_ = false;
};
