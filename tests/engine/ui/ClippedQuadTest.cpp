// A quad cut to a mask keeps its texture coordinates inside 0..1: float rounding of an uncut
// edge ((x + w) - x is not always w) once gave 1.0000001, and the software renderer then drew
// nothing at all (inline coin sprites went missing in scrolled lists).
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

TEST(ClippedQuad, ScaledPictureInsideAMaskIsDrawnWhereverItSits) {
    auto renderer = Renderer::CreateHeadless();
    ASSERT_NE(renderer, nullptr);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                            "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
    auto red =
        Texture::LoadMemory({reinterpret_cast<const uint8_t*>(svg.data()), svg.size()}, 64, 64);
    ASSERT_NE(red, nullptr);
    // Local offsets and sizes as a text lays out an inline sprite after a few digits.
    for (const float x : {0.7f, 8.2f, 19.2f, 26.7f, 31.7f, 34.2f, 36.8f}) {
        for (const float size : {26.4f, 28.6f, 33.0f}) {
            renderer->BeginFrame(Color::Hex(0x000000FF));
            DrawList list;
            list.Begin(Affine2D{});
            UiMesh mesh;
            mesh.list = &list;
            mesh.localToWorld = Affine2D::Trs({400.0f, 600.0f}, 0.0f, {1.0f, 1.0f});
            mesh.clipped = true;
            mesh.clip = {0.0f, 0.0f, 720.0f, 1280.0f};
            mesh.Quad(red->sdl(), {x, -15.2f, size, size}, {0, 0}, {1, 1}, Color::White());
            list.Flush(*renderer);
            renderer->Present();
            SDL_Surface* canvas = renderer->ReadCanvas();
            ASSERT_NE(canvas, nullptr);
            const int px = static_cast<int>(400.0f + x + size / 2);
            const int py = static_cast<int>(600.0f - 15.2f + size / 2);
            const auto* row = static_cast<const uint8_t*>(canvas->pixels) + py * canvas->pitch;
            EXPECT_EQ(row[px * 4], 255) << "x " << x << " size " << size;
            EXPECT_EQ(row[px * 4 + 1], 0) << "x " << x << " size " << size;
            SDL_FreeSurface(canvas);
        }
    }
}

} // namespace
