// The coin shop.
#include "game/shop/views/BuyCoinDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplates.h"
#include "game/core/GameConfig.h"
#include "game/shop/views/CoinBtn.h"
#include "game/shop/views/ItemCoin.h"

// Fills the list under parent a single time: one copy of coinPrefab for each record id from 0 to n
// - 2, then the ad button behind them. Each copy takes its record through SetData, and its handle
// goes into buttons_, which the highlight step then reads.
void BuyCoinDialog::Register() {
    Dialog::Register();
    const int32_t n = static_cast<int32_t>(GameConfig::coinTable.size());
    engine::Log::Info(std::to_string(n - 1));
    if (n - 1 > 0 && coinPrefab && parent) {
        for (int32_t i = 0; i < n - 1; ++i) {
            const CoinConfig* record = GameConfig::FindCoin(i);
            // An id without a record gets no button, so buttons_ can hold fewer than n - 1
            // entries.
            if (record == nullptr) {
                continue;
            }
            engine::GameObject& copy = engine::Instantiate(*coinPrefab.Get(), parent.Get());
            copy.SetName("Coin" + std::to_string(i));
            copy.SetActive(true);
            if (auto* button = copy.GetComponent<CoinBtn>()) {
                button->SetData(*record);
                buttons_.emplace_back(button);
            }
        }
        // The highlight goes to the last button built, whatever its id; the empty check keeps
        // back() valid.
        if (!buttons_.empty() && !red.empty()) {
            if (auto* image = buttons_.back()->GetComponent<engine::Image>()) {
                if (auto sprite = engine::LoadUiSprite(red)) {
                    image->sprite = sprite;
                }
            }
        }
    }
    // Hidden only after the copying; the copies are activated one by one above.
    if (coinPrefab) {
        coinPrefab->SetActive(false);
    }
    if (adBtn && parent) {
        adBtn->transform().SetParent(&parent->transform(), false);
        adBtn->transform().SetAsLastSibling();
        if (const CoinConfig* ad = GameConfig::FindAdRewardCoin()) {
            if (auto* line = adBtn->GetComponentInChildren<ItemCoin>(true)) {
                line->SetData(*ad);
            }
        }
    }
}

void BuyCoinDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    coinPrefab = map.Remap(coinPrefab);
    parent = map.Remap(parent);
    adBtn = map.Remap(adBtn);
}
