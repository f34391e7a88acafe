// The fixed level strip.
#include "game/campaign/views/LevelList.h"

#include "engine/base/Log.h"
#include "game/campaign/views/LevelItem.h"

#include <string>

// Fills a row of items with consecutive levels and passes taps and passed levels on to them.
// SelectLevel and SetPassData take a position, not a level, and ignore one that is out of range or
// empty.
LevelItem* LevelList::At(int index) const {
    if (index < 0 || index >= static_cast<int>(levelitemVo.size())) {
        return nullptr;
    }
    return levelitemVo[static_cast<size_t>(index)].Get();
}

void LevelList::SetLevel(int32_t first) {
    for (size_t i = 0; i < levelitemVo.size(); ++i) {
        if (LevelItem* item = levelitemVo[i].Get()) {
            // With first 11, position 2 shows level 13; an empty slot still uses up its number.
            item->SetData(first + static_cast<int32_t>(i));
        }
    }
}

void LevelList::SelectLevel(int index) {
    engine::Log::Info(std::to_string(index));
    if (LevelItem* item = At(index)) {
        item->OnClick();
    }
}

void LevelList::SetPassData(int index) {
    if (LevelItem* item = At(index)) {
        item->SetPass();
    }
}

void LevelList::RemapReferences(const engine::CloneMap& map) {
    for (auto& h : levelitemVo) {
        h = map.Remap(h);
    }
}
