// The empty base of item buttons: the fields an item button shows and two operations that do
// nothing here.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>

struct EnhancementConfig;
namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class ItemBtn : public engine::Component {
public:
    engine::Handle<engine::Text> desciption;
    engine::Handle<engine::Image> avartar;
    // The item id or skill number shown (named so beside the object id every component has).
    int32_t itemId = 0;
    engine::Handle<engine::GameObject> mItem;
    engine::Handle<engine::GameObject> lockImage;

    virtual void SetData(const EnhancementConfig& /*config*/) {}
    virtual void Excute() {}

protected:
    void RemapReferences(const engine::CloneMap& map) override {
        desciption = map.Remap(desciption);
        avartar = map.Remap(avartar);
        mItem = map.Remap(mItem);
        lockImage = map.Remap(lockImage);
    }
};
