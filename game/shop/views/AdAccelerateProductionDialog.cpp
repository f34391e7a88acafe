// The production boost.
#include "game/shop/views/AdAccelerateProductionDialog.h"

#include "game/shop/views/Award.h"

// Points a cloned dialog's award handle at the clone's button, after the base remap.
void AdAccelerateProductionDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    award = map.Remap(award);
}
