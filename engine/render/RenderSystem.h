// Draws every active camera: render-texture cameras first, then the canvas cameras by depth.
#pragma once

namespace engine {

class Renderer;
class Camera;

class RenderSystem {
public:
    // One frame's drawing after Renderer::BeginFrame; leaves the canvas as the target.
    static void Render(Renderer& renderer);
    // One camera's pass (tests and tools).
    static void RenderCamera(Renderer& renderer, Camera& camera);
    // Draw calls (SDL_RenderGeometry batches) of the last Render.
    static int lastBatchCount();
};

} // namespace engine
