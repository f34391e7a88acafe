// The coin shop: a button per money pack (every coin record but the last), the last one with the
// highlight art, then the ad offer's button (an Award of kind AddCoin paying the last record's
// coins). The pack buttons are built once, at registration, and kept.
#pragma once

#include "game/ui/views/Dialog.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class CoinBtn;

class BuyCoinDialog : public Dialog {
public:
    // The pack button template (a CoinBtn), the list it goes into and the ad offer's button.
    engine::Handle<engine::GameObject> coinPrefab;
    engine::Handle<engine::GameObject> parent;
    engine::Handle<engine::GameObject> adBtn;
    // The highlight art of the last pack's button (a path under the assets folder).
    std::string red;

    void Register() override;
    std::string_view ClassName() const override { return "BuyCoinDialog"; }

    const std::vector<engine::Handle<CoinBtn>>& buttons() const { return buttons_; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::vector<engine::Handle<CoinBtn>> buttons_;
};
