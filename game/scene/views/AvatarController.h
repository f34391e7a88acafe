// The speech bubble of a room: the house's portrait and one of the avatar lines (rows 0 to 8 of
// the role text table) in the player's language. A tap shows it for `rate` seconds, then it fades
// in half a second; a tap while it shows keeps its text. Its close control suppresses it until
// the room is left.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Graphic;
class Image;
class RawImage;
class Text;
class Texture;
} // namespace engine

class AvatarController : public engine::Component {
public:
    static constexpr int32_t kFirstLine = 0;
    static constexpr int32_t kLastLine = 8;

    engine::Handle<engine::Image> raw;
    engine::Handle<engine::RawImage> avater;
    engine::Handle<engine::Image> languageBox;
    engine::Handle<engine::Text> avaterText;
    engine::Handle<engine::Image> exit;
    // Portraits, one per house (1001 first).
    std::vector<std::shared_ptr<engine::Texture>> AvatarList;
    int32_t houseId = 0; // the house whose portrait shows
    bool isExit = false;
    int32_t ids = 0;
    float nextTime = 0.0f;
    float rate = 2.0f;
    bool isOn = false;

    AvatarController() = default;
    AvatarController(const AvatarController& other);

    void OnShowText(int32_t houseId);
    void OnTapTime();
    void OnClear();
    void OnExit();

    // The close control's alpha: 0 hidden, 1 shown.
    float exitAlpha() const;

protected:
    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::array<engine::Graphic*, 5> Parts() const;
    void SetAlpha(float alpha);

    std::array<engine::Tween, 5> fades_{};
    bool wired_ = false;
};
