// The baseline the drawing benchmarks compare with: the picture the engine drew last, drawn again
// by bare SDL the simplest way (every recorded clear and target switch, one SDL_RenderGeometry per
// recorded batch, blending on), as the engine did before it drew anything itself.
#pragma once

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <vector>

namespace bench {

class BareReplay {
public:
    // Copies the renderer's last drawn frame.
    explicit BareReplay(const engine::Renderer& renderer) {
        const auto c = renderer.lastFrameCommands();
        const auto v = renderer.lastFrameVertices();
        const auto i = renderer.lastFrameIndices();
        commands_.assign(c.begin(), c.end());
        vertices_.assign(v.begin(), v.end());
        indices_.assign(i.begin(), i.end());
    }

    // Draws it and presents.
    void Frame(engine::Renderer& renderer) const {
        using Kind = engine::Renderer::Command::Kind;
        SDL_Renderer* r = renderer.sdl();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (const engine::Renderer::Command& c : commands_) {
            switch (c.kind) {
            case Kind::Target:
                renderer.ApplyTarget(c.texture);
                break;
            case Kind::Clear:
                renderer.ApplyClear(c.color);
                break;
            case Kind::ClearOutput:
                SDL_RenderSetClipRect(r, nullptr);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(r);
                break;
            case Kind::Geometry:
                SDL_RenderGeometry(r, c.texture, vertices_.data() + c.firstVertex, c.vertexCount,
                                   indices_.data() + c.firstIndex, c.indexCount);
                break;
            }
        }
        renderer.ApplyTarget(nullptr);
        SDL_RenderPresent(r);
    }

    size_t commandCount() const { return commands_.size(); }

private:
    std::vector<engine::Renderer::Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace bench
