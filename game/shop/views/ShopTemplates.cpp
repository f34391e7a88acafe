// Template registrations of the shop's, paid packs' and rewarded actions' components.
#include "game/shop/views/ShopTemplates.h"

void RegisterShopTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
}
