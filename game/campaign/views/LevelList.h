// A level strip with a fixed number of items, for layouts that show a set window of levels:
// item i shows level first + i.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <vector>

class LevelItem;

class LevelList : public engine::Component {
public:
    std::vector<engine::Handle<LevelItem>> levelitemVo;

    void SetLevel(int32_t first);
    void SelectLevel(int index);
    void SetPassData(int index);

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    LevelItem* At(int index) const;
};
