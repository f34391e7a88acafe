// WorldText: the SDL_ttf rasteriser with its font cache, and the quad.
#include "engine/render/WorldText.h"

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"

#include <SDL_ttf.h>
#include <map>
#include <utility>

namespace engine {
namespace {

// Turns a string into a texture and draws it as one tinted quad. The setters only mark the text
// dirty; Refresh, called at the start of each Draw, passes a dirty text to the process-wide
// rasteriser and keeps the resulting texture. The default rasteriser shares one font map, keyed by
// file and pixel size, which owns its fonts until CloseFonts.
std::map<std::pair<std::string, int>, TTF_Font*>& Fonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    return fonts;
}

std::shared_ptr<Texture> TtfRasterize(const std::string& text, const std::string& fontFile,
                                      int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("WorldText: cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    auto& fonts = Fonts();
    auto key = std::make_pair(fontFile, pixelSize);
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
        if (!font) {
            Log::Error("WorldText: cannot open font " + fontFile + ": " + TTF_GetError());
        }
        // A failed open is stored as null too, so the same file and size is neither opened nor
        // logged again until CloseFonts.
        it = fonts.emplace(std::move(key), font).first;
    }
    if (!it->second) {
        return nullptr;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(it->second, text.c_str(), {255, 255, 255, 255});
    if (!surface) {
        Log::Error(std::string("WorldText: cannot draw text: ") + TTF_GetError());
        return nullptr;
    }
    auto texture = Texture::FromSurface(surface);
    // FromSurface leaves the surface with its caller, so it is freed here even when no texture
    // came back.
    SDL_FreeSurface(surface);
    return texture;
}

WorldText::Rasterizer& CurrentRasterizer() {
    static WorldText::Rasterizer rasterizer = TtfRasterize;
    return rasterizer;
}

} // namespace

// The copy shares the texture. Changing either text later replaces only its own pointer, so the
// other keeps its picture.
WorldText::WorldText(const WorldText& other)
    : Drawable(other), color(other.color), characterSize(other.characterSize), anchor(other.anchor),
      text_(other.text_), fontFile_(other.fontFile_), pixelSize_(other.pixelSize_),
      texture_(other.texture_) {
    dirty_ = other.dirty_;
}

void WorldText::SetText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        dirty_ = true;
    }
}

void WorldText::SetFont(std::string fontFile, int pixelSize) {
    if (fontFile != fontFile_ || pixelSize != pixelSize_) {
        fontFile_ = std::move(fontFile);
        pixelSize_ = pixelSize;
        dirty_ = true;
    }
}

void WorldText::SetPixelSize(int pixelSize) {
    if (pixelSize != pixelSize_) {
        pixelSize_ = pixelSize;
        dirty_ = true;
    }
}

void WorldText::Refresh() {
    if (!dirty_) {
        return;
    }
    // Cleared before rasterising, so a failure is not retried every frame but only after the next
    // change of text, font or size.
    dirty_ = false;
    texture_ = text_.empty() || fontFile_.empty()
                   ? nullptr
                   : CurrentRasterizer()(text_, fontFile_, pixelSize_);
}

Vec2 WorldText::size() const {
    if (!texture_) {
        return {};
    }
    // A texture of 200 x 40 pixels at 0.01 measures 2 x 0.4 units.
    return {static_cast<float>(texture_->width()) * characterSize,
            static_cast<float>(texture_->height()) * characterSize};
}

void WorldText::Draw(DrawList& list) {
    Refresh();
    if (!texture_ || color.a <= 0.0f) {
        return;
    }
    const Vec2 s = size();
    const float x0 = -anchor.x * s.x;
    // With size 2 x 0.4 and anchor (0.5, 0.5) the box runs from (-1, -0.2) to (1, 0.2) in local
    // space.
    const float y0 = -anchor.y * s.y;
    const Affine2D m = transform().localToWorldMatrix();
    const Vec2 world[4] = {m.Apply({x0, y0}), m.Apply({x0 + s.x, y0}),
                           m.Apply({x0 + s.x, y0 + s.y}), m.Apply({x0, y0 + s.y})};
    // Pairs with the corners by index: the two at low y take v = 1, the two at high y take v = 0.
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.AddQuad(texture_->sdl(), world, uv, ToSdlColor(color));
}

// Texts that are not dirty keep the texture they have; the new rasteriser serves their next
// change.
void WorldText::SetRasterizer(Rasterizer rasterizer) {
    CurrentRasterizer() = rasterizer ? std::move(rasterizer) : Rasterizer(TtfRasterize);
}

void WorldText::CloseFonts() {
    for (auto& [key, font] : Fonts()) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    // Dropping the closed pointers lets a later text start SDL_ttf and open its fonts again.
    Fonts().clear();
    if (TTF_WasInit()) {
        TTF_Quit();
    }
}

} // namespace engine
