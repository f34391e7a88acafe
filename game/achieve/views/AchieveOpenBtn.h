// One achievement's header in the achievement list: its badge, name, progress toward the next
// stage ("current / target", a tick when every stage is reached) and the red dot of stages
// waiting to be received. A press goes to the panel (AchievePanel::OnClickAchiveBtn).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class AchieveOpenBtn : public engine::Component {
public:
    engine::Handle<engine::GameObject> redDot;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> progressText;
    // The achievement's index (id - 1).
    int32_t index = 0;

    void CheckRedDot(bool show);
    // Name and progress again (language change, a stage reached or received).
    void Refresh();

    // The counter the achievement's stages are measured against, and the threshold of the first
    // stage it has not reached (-1 when it reached them all).
    static int64_t CurrentValue(int32_t achieveIndex);
    static int64_t NextTarget(int32_t achieveIndex);
    // "current / target", or the reached and total stage counts for the two achievements that
    // are met by naming a friend or an item ("2 / 11").
    static std::string ProgressText(int32_t achieveIndex);

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
