// RenderSystem: camera order, per-camera sorting and submission. The sort buffers and the draw
// list are reused across frames, so a steady frame allocates nothing.
#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Item {
    int layer;
    int order;
    float z;
    // Breaks ties in the sort, since std::sort does not keep equal items in their incoming order.
    uint32_t serial;
    Drawable* drawable;
};

std::vector<Camera*> g_cameras;
std::vector<Item> g_items;
DrawList g_list;
int g_batches = 0;

} // namespace

int RenderSystem::lastBatchCount() {
    return g_batches;
}

void RenderSystem::RenderCamera(Renderer& renderer, Camera& camera) {
    Texture* target = camera.targetTexture.get();
    if (target != nullptr) {
        target->FitToOutput();
    }
    // The target is chosen before the clear, because Clear acts on the current target. A camera
    // without clearColor draws over what earlier passes left there.
    renderer.SetTarget(target);
    if (camera.clearColor) {
        renderer.Clear(camera.backgroundColor);
    }
    g_items.clear();
    for (Drawable* d : Drawable::All()) {
        // The layer picks one mask bit, so it must be 0 to 31: layer 3 tests bit value 8.
        if (!d->isActiveAndEnabled() || !(camera.cullingMask & (1u << d->gameObject().layer()))) {
            continue;
        }
        g_items.push_back({d->sortingLayer, d->sortingOrder, d->transform().position().z,
                           d->creationSerial(), d});
    }
    // Later items cover earlier ones. Within one layer and order the larger z goes first, so z 5
    // is drawn before z 1 and ends up beneath it. A repeatable order also lets Renderer::Flush
    // recognise an unchanged frame and skip it.
    std::sort(g_items.begin(), g_items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.z != b.z) {
            return a.z > b.z;
        }
        return a.serial < b.serial;
    });
    // The right-hand matrix applies first. Only the canvas needs the letterbox step: with scale
    // 0.5 and offset (0, 20), canvas point (100, 100) lands on output pixel (50, 70).
    const Affine2D toTarget = target ? camera.WorldToTargetMatrix()
                                     : renderer.CanvasToOutput() * camera.WorldToTargetMatrix();
    g_list.Begin(toTarget);
    for (const Item& item : g_items) {
        item.drawable->Draw(g_list);
    }
    // Only Render resets this sum, so a direct RenderCamera call adds to the previous total.
    g_batches += g_list.batchCount();
    g_list.Flush(renderer);
}

void RenderSystem::Render(Renderer& renderer) {
    g_batches = 0;
    g_cameras.clear();
    for (Camera* c : Camera::All()) {
        if (c->isActiveAndEnabled()) {
            g_cameras.push_back(c);
        }
    }
    // Having a target texture outranks depth: a texture camera at depth 10 still runs before a
    // canvas camera at depth 0, so the canvas shows this frame's texture.
    std::sort(g_cameras.begin(), g_cameras.end(), [](const Camera* a, const Camera* b) {
        const bool at = a->targetTexture != nullptr;
        const bool bt = b->targetTexture != nullptr;
        if (at != bt) {
            return at;
        }
        if (a->depth != b->depth) {
            return a->depth < b->depth;
        }
        return a->creationSerial() < b->creationSerial();
    });
    for (Camera* c : g_cameras) {
        RenderCamera(renderer, *c);
    }
    // With no canvas camera active, the last pass would otherwise leave its texture as the target
    // for later draws.
    renderer.SetTarget(nullptr);
}

} // namespace engine
