// Drawable: the list of everything a camera may draw.
#include "engine/render/Drawable.h"

namespace engine {
namespace {

std::vector<Drawable*> g_all;
uint32_t g_serial = 0;

} // namespace

const std::vector<Drawable*>& Drawable::All() {
    return g_all;
}

void Drawable::OnCreated() {
    slot_.Join(g_all, this, g_serial);
}

Drawable::~Drawable() {
    slot_.Leave(g_all, [](Drawable& o) -> ListSlot& { return o.slot_; });
}

} // namespace engine
