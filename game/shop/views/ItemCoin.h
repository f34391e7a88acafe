// The line of a coin offer: "{0} coins for ${1}" for a money pack, "Watch an ad for {0} free
// coins" for the ad offer (localized).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

struct CoinConfig;
namespace engine {
class Text;
}

class ItemCoin : public engine::Component {
public:
    engine::Handle<engine::Text> contentText;

    void SetData(const CoinConfig& record);

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
