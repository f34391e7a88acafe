// Renderer: the two backends, letterboxing and screenshots.
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <string>

namespace engine {
namespace {

Renderer* g_current = nullptr;
uint64_t g_serial = 0;

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

} // namespace

Renderer* Renderer::Current() {
    return g_current;
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        Log::Error(std::string("Renderer: cannot create the headless surface: ") + SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        Log::Error(std::string("Renderer: cannot create the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->UpdateLayout();
    r->serial_ = ++g_serial;
    g_current = r.get();
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindow(const char* title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Renderer: cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        Log::Error(std::string("Renderer: cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(r->window_, CanvasWidth / 8, CanvasHeight / 8);
    r->renderer_ = SDL_CreateRenderer(r->window_, -1,
                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                          SDL_RENDERER_TARGETTEXTURE);
    if (!r->renderer_) {
        Log::Warning("Renderer: no accelerated renderer, using the software one");
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        Log::Error(std::string("Renderer: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->UpdateLayout();
    r->serial_ = ++g_serial;
    g_current = r.get();
    return r;
}

Renderer::~Renderer() {
    if (g_current == this) {
        g_current = nullptr;
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Renderer::UpdateLayout() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        outputWidth_ = w;
        outputHeight_ = h;
    }
    scale_ = std::min(static_cast<float>(outputWidth_) / CanvasWidth,
                      static_cast<float>(outputHeight_) / CanvasHeight);
    offset_ = {(static_cast<float>(outputWidth_) - CanvasWidth * scale_) * 0.5f,
               (static_cast<float>(outputHeight_) - CanvasHeight * scale_) * 0.5f};
}

Affine2D Renderer::CanvasToOutput() const {
    return {scale_, 0.0f, 0.0f, scale_, offset_.x, offset_.y};
}

Vec2 Renderer::WindowToCanvas(Vec2 p) const {
    // Window coordinates differ from output pixels on high-density screens.
    float sx = 1.0f;
    float sy = 1.0f;
    if (window_) {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(outputWidth_) / static_cast<float>(ww);
            sy = static_cast<float>(outputHeight_) / static_cast<float>(wh);
        }
    }
    return {(p.x * sx - offset_.x) / scale_, (p.y * sy - offset_.y) / scale_};
}

void Renderer::BeginFrame(Color canvasColor) {
    UpdateLayout();
    SetTarget(nullptr);
    const bool bars = offset_.x >= 0.5f || offset_.y >= 0.5f;
    if (bars) {
        // Black bars around the letterboxed canvas, then the canvas itself.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SetTarget(nullptr);
        Clear(canvasColor);
    } else {
        // The canvas fills the output: one clear (a full-screen fill is a real cost headless).
        const SDL_Color c = ToSdl(canvasColor);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
    }
}

void Renderer::Present() {
    SDL_RenderPresent(renderer_);
}

void Renderer::SetTarget(Texture* target) {
    SDL_SetRenderTarget(renderer_, target ? target->sdl() : nullptr);
    onCanvas_ = target == nullptr;
    const bool bars = offset_.x >= 0.5f || offset_.y >= 0.5f;
    if (onCanvas_ && bars) {
        const SDL_Rect clip{static_cast<int>(offset_.x), static_cast<int>(offset_.y),
                            static_cast<int>(CanvasWidth * scale_ + 0.5f),
                            static_cast<int>(CanvasHeight * scale_ + 0.5f)};
        SDL_RenderSetClipRect(renderer_, &clip);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void Renderer::Clear(Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (onCanvas_) {
        // RenderClear ignores the clip rectangle: fill the canvas area instead.
        SDL_BlendMode mode;
        SDL_GetRenderDrawBlendMode(renderer_, &mode);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const SDL_FRect rect{offset_.x, offset_.y, CanvasWidth * scale_, CanvasHeight * scale_};
        SDL_RenderFillRectF(renderer_, &rect);
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    } else {
        SDL_RenderClear(renderer_);
    }
}

void Renderer::DrawGeometry(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                            std::span<const int> indices) {
    if (vertices.empty()) {
        return;
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

SDL_Surface* Renderer::ReadCanvas() {
    SetTarget(nullptr);
    const int w = static_cast<int>(CanvasWidth * scale_ + 0.5f);
    const int h = static_cast<int>(CanvasHeight * scale_ + 0.5f);
    const SDL_Rect rect{static_cast<int>(offset_.x), static_cast<int>(offset_.y), w, h};
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) !=
        0) {
        Log::Error(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* pixels = ReadCanvas();
    if (!pixels) {
        return false;
    }
    // The canvas is opaque: drop any alpha left by drawing so viewers show what the player saw.
    for (int y = 0; y < pixels->h; ++y) {
        auto* row = static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch;
        for (int x = 0; x < pixels->w; ++x) {
            row[x * 4 + 3] = 255;
        }
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    const bool ok = IMG_SavePNG(pixels, file.string().c_str()) == 0;
    if (!ok) {
        Log::Error("Renderer: cannot write screenshot " + file.string() + ": " + SDL_GetError());
    }
    SDL_FreeSurface(pixels);
    return ok;
}

} // namespace engine
