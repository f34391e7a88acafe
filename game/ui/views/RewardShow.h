// A floating text that rises 200 units and fades out over one second.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace engine {
class CanvasGroup;
class Image;
class Text;
} // namespace engine

class RewardShow : public engine::Component {
public:
    engine::Handle<engine::Text> contentText;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::CanvasGroup> canvasGroup;

    void Show(std::string_view content);

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Tween fade_;
    engine::Tween rise_;
};
