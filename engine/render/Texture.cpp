// Texture: decoding through SDL_image and upload to the current renderer.
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace engine {
namespace {

bool LooksLikeSvg(std::span<const uint8_t> bytes) {
    const size_t n = std::min<size_t>(bytes.size(), 512);
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()), n);
    return head.find("<svg") != std::string_view::npos;
}

std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, int width, int height,
                                const std::string& what) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        Log::Error("Texture: cannot read " + what);
        return nullptr;
    }
    const bool svg = LooksLikeSvg(bytes);
    // Vector pictures are drawn once per device: later starts read the pixels back.
    SDL_Surface* surface = svg ? RasterCache::Load(bytes, width, height) : nullptr;
    const bool cached = surface != nullptr;
    if (!surface) {
        surface = svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    }
    SDL_RWclose(rw);
    if (!surface) {
        Log::Error("Texture: cannot decode " + what + ": " + IMG_GetError());
        return nullptr;
    }
    if (svg && !cached) {
        RasterCache::Store(bytes, width, height, surface);
    }
    auto texture = Texture::FromSurface(surface);
    SDL_FreeSurface(surface);
    return texture;
}

} // namespace

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, int width,
                                           int height) {
    size_t size = 0;
    void* data = SDL_LoadFile(file.string().c_str(), &size);
    if (!data) {
        Log::Error("Texture: cannot open " + file.string());
        return nullptr;
    }
    auto texture = Decode({static_cast<const uint8_t*>(data), size}, width, height, file.string());
    SDL_free(data);
    return texture;
}

std::shared_ptr<Texture> Texture::LoadMemory(std::span<const uint8_t> bytes, int width,
                                             int height) {
    return Decode(bytes, width, height, "an image in memory");
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    Renderer* renderer = Renderer::Current();
    if (!renderer || !surface) {
        Log::Error("Texture: no renderer to create textures for");
        return nullptr;
    }
    // The canvas and render textures are ARGB8888: textures in the same format are copied and
    // blended without swapping channels.
    const bool same = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* rgba =
        same ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba) {
        Log::Error(std::string("Texture: cannot convert pixels: ") + SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    if (renderer->software()) {
        // Streaming on the software renderer: the renderer reads a streaming texture's pixels
        // where it draws rotated pictures itself. Drawn exactly as a static texture is.
        t->texture_ = SDL_CreateTexture(renderer->sdl(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, rgba->w, rgba->h);
        if (t->texture_ &&
            SDL_UpdateTexture(t->texture_, nullptr, rgba->pixels, rgba->pitch) != 0) {
            SDL_DestroyTexture(t->texture_);
            t->texture_ = nullptr;
        }
    } else {
        t->texture_ = SDL_CreateTextureFromSurface(renderer->sdl(), rgba);
    }
    t->rendererSerial_ = renderer->serial();
    t->width_ = rgba->w;
    t->height_ = rgba->h;
    if (t->texture_) {
        SDL_SetTextureBlendMode(t->texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t->texture_, SDL_ScaleModeLinear);
        t->alpha_.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
            for (int x = 0; x < rgba->w; ++x) {
                t->alpha_[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) +
                          static_cast<size_t>(x)] = static_cast<uint8_t>(row[x] >> 24);
            }
        }
        SDL_UnlockSurface(rgba);
    }
    if (!same) {
        SDL_FreeSurface(rgba);
    }
    if (!t->texture_) {
        Log::Error(std::string("Texture: cannot upload: ") + SDL_GetError());
        return nullptr;
    }
    return t;
}

std::shared_ptr<Texture> Texture::CreateRenderTexture(int width, int height) {
    Renderer* renderer = Renderer::Current();
    if (!renderer) {
        Log::Error("Texture: no renderer to create textures for");
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->texture_ = SDL_CreateTexture(renderer->sdl(), SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t->texture_) {
        Log::Error(std::string("Texture: cannot create a render texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t->texture_, SDL_BLENDMODE_BLEND);
    t->width_ = width;
    t->height_ = height;
    t->renderTarget_ = true;
    t->rendererSerial_ = renderer->serial();
    return t;
}

namespace {

// Pixels for a length in canvas units at the output's scale, at least one. Truncated, as the
// renderer truncates the size of a rectangle it copies, so that a picture shown over that many
// canvas units is copied pixel for pixel instead of scaled by one pixel (the small allowance
// keeps 720 x 0.5625 at 405 when the product comes out a hair under it).
int OutputPixels(int canvasUnits, float scale) {
    return std::max(1, static_cast<int>(static_cast<float>(canvasUnits) * scale + 1e-3f));
}

} // namespace

std::shared_ptr<Texture> Texture::CreateCanvasRenderTexture(int canvasWidth, int canvasHeight) {
    Renderer* renderer = Renderer::Current();
    if (!renderer) {
        Log::Error("Texture: no renderer to create textures for");
        return nullptr;
    }
    const float scale = renderer->canvasScale();
    std::shared_ptr<Texture> t =
        CreateRenderTexture(OutputPixels(canvasWidth, scale), OutputPixels(canvasHeight, scale));
    if (t) {
        t->canvasWidth_ = canvasWidth;
        t->canvasHeight_ = canvasHeight;
    }
    return t;
}

bool Texture::FitToOutput() {
    Renderer* renderer = Renderer::Current();
    if (canvasWidth_ == 0 || !renderer || renderer->serial() != rendererSerial_) {
        return false;
    }
    const int w = OutputPixels(canvasWidth_, renderer->canvasScale());
    const int h = OutputPixels(canvasHeight_, renderer->canvasScale());
    if (w == width_ && h == height_) {
        return false;
    }
    SDL_Texture* made = SDL_CreateTexture(renderer->sdl(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) {
        // Keeps drawing at the old size, scaled as any picture is.
        Log::Error(std::string("Texture: cannot resize a render texture: ") + SDL_GetError());
        canvasWidth_ = 0;
        return false;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    Renderer::TextureDestroyed(texture_);
    SDL_DestroyTexture(texture_);
    texture_ = made;
    width_ = w;
    height_ = h;
    return true;
}

Texture::~Texture() {
    // A texture may outlive its renderer (destroying the renderer frees its textures).
    if (texture_ && Renderer::Current() && Renderer::Current()->serial() == rendererSerial_) {
        Renderer::TextureDestroyed(texture_);
        SDL_DestroyTexture(texture_);
    }
}

float Texture::SampleAlpha(float u, float v) const {
    if (alpha_.empty() || !(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) {
        return 0.0f;
    }
    // Pixel centres sit at half-pixel offsets; v counts from the bottom.
    const float fx =
        std::clamp(u * static_cast<float>(width_) - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    const float fy = std::clamp((1.0f - v) * static_cast<float>(height_) - 0.5f, 0.0f,
                                static_cast<float>(height_ - 1));
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, width_ - 1);
    const int y1 = std::min(y0 + 1, height_ - 1);
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    auto at = [&](int x, int y) {
        return static_cast<float>(alpha_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                                         static_cast<size_t>(x)]) /
               255.0f;
    };
    const float top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx;
    const float bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
    return top * (1 - ty) + bottom * ty;
}

} // namespace engine
