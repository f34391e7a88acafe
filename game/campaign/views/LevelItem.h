// One level of the battle panel's level strip: the continent's picture (conquered or not), its
// number, a lock for levels not reached yet, and a red dot while a conquered level's rewards
// wait. A tap selects the level.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class LevelItem : public engine::Component {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::GameObject> redDot;
    // The level number and the lock of a level beyond the current one (both optional).
    engine::Handle<engine::Text> numberText;
    engine::Handle<engine::GameObject> lockObj;
    int32_t level = 0;

    LevelItem() = default;
    LevelItem(const LevelItem& other);

    void SetData(int32_t value);
    void UpdateData();
    void OnClick();
    void SetPass();
    void SetReceiveReward();

protected:
    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;
};
