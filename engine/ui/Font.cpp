// Faces by script and the glyph atlas.
#include "engine/ui/Font.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <array>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

// Opens font faces on demand, chooses a face per character and packs rendered glyphs in rows into
// one atlas surface. Glyph fills the surface and marks it dirty, and AtlasTexture uploads it when
// the texture is next asked for. All state sits in a single Library object. Clearing the atlas
// raises the generation, which tells holders of old glyph rectangles that these no longer apply.
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;

// Indexed by the FontFace value, so the order must match the enum.
constexpr std::array<const char*, static_cast<size_t>(FontFace::Count)> kFiles = {
    "NotoSans-Bold.subset.ttf",
    "NotoSansSC-Bold.subset.otf",
    "NotoSansTC-Bold.subset.otf",
    "NotoSansJP-Bold.subset.otf",
};

// SDL_ttf counts initialisations and shuts down at zero. The text layer holds two of them while
// it has faces open, so that another user's single TTF_Quit (the world-text layer calls it at
// the end of the run whether or not it initialised the library) cannot free faces still open
// here; extra TTF_Quit calls past zero do nothing.
struct Library {
    std::filesystem::path dir;
    bool dirSet = false;
    // A null entry records a face that failed to open, so the file is not tried again at that
    // size.
    std::map<std::pair<int, int>, TTF_Font*> fonts; // (face, size)
    std::array<bool, static_cast<size_t>(FontFace::Count)> missingLogged{};
    std::unordered_map<uint64_t, GlyphInfo> glyphs;
    SDL_Surface* atlas = nullptr;
    SDL_Texture* texture = nullptr;
    // Serial of the renderer that made the texture; the pointer is only valid while that renderer
    // is current.
    uint64_t textureRenderer = 0;
    bool dirty = false;
    // Top left of the next free cell, and the height of the tallest glyph in the current row.
    int penX = kPadding, penY = kPadding, rowHeight = 0;
    uint32_t generation = 1;
    bool ttfHeld = false;

    // Faces must be closed before the library is released, hence the order.
    ~Library() {
        if (ttfHeld) {
            for (auto& [key, font] : fonts) {
                if (font != nullptr) {
                    TTF_CloseFont(font);
                }
            }
            ReleaseTtf();
        }
        if (atlas != nullptr) {
            SDL_FreeSurface(atlas);
        }
    }
    void ReleaseTtf() {
        if (ttfHeld) {
            TTF_Quit();
            TTF_Quit();
            ttfHeld = false;
        }
    }
};

bool HoldTtf(Library& l) {
    if (l.ttfHeld) {
        return true;
    }
    if (TTF_Init() != 0) {
        return false;
    }
    // The second count; ReleaseTtf gives back exactly two, so the two places must change together.
    TTF_Init();
    l.ttfHeld = true;
    return true;
}

void ReleaseTtfOf(Library& l) {
    l.ReleaseTtf();
}

Library& lib() {
    static Library l;
    return l;
}

// Packs the face into the top byte, the size into bits 32 to 47 and the character into the low 32
// bits. Face SC (1) at size 32 with U+4E2D gives 0x0100002000004E2D.
uint64_t Key(FontFace face, int size, uint32_t cp) {
    return (static_cast<uint64_t>(face) << 56) | (static_cast<uint64_t>(size & 0xFFFF) << 32) | cp;
}

// Forgets the glyphs and the pixels together, because a cached rectangle would otherwise point at
// erased cells. It also works before the surface exists.
void ClearAtlas() {
    Library& l = lib();
    l.glyphs.clear();
    if (l.atlas != nullptr) {
        SDL_FillRect(l.atlas, nullptr, 0);
    }
    l.penX = kPadding;
    l.penY = kPadding;
    l.rowHeight = 0;
    l.dirty = true;
    ++l.generation;
}

bool EnsureAtlas() {
    Library& l = lib();
    if (l.atlas == nullptr) {
        l.atlas =
            SDL_CreateRGBSurfaceWithFormat(0, kAtlasSize, kAtlasSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (l.atlas == nullptr) {
            Log::Error(std::string("text: cannot make the glyph atlas: ") + SDL_GetError());
            return false;
        }
        SDL_FillRect(l.atlas, nullptr, 0);
    }
    return true;
}

} // namespace

// The index must be inside the string. The lead byte gives the number of continuation bytes, each
// adding six bits: E4 B8 AD starts with 4, becomes 0x138 and then 0x4E2D, and moves the index by
// 3.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) {
        return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int n = 0;
    uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= n; ++k) {
        if (!cont(i + static_cast<size_t>(k))) {
            // Only one byte is skipped after a broken sequence, so a valid character starting
            // right behind it is still read.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    }
    i += static_cast<size_t>(n) + 1;
    return cp;
}

void FontLibrary::SetFontDir(std::filesystem::path dir) {
    // Cached faces and glyphs come from the old folder, so they are dropped before the path
    // changes.
    Shutdown();
    lib().dir = std::move(dir);
    lib().dirSet = true;
}

FontFace FontLibrary::CjkFaceFor(std::string_view language) {
    if (language == "ChineseTran") {
        return FontFace::TC;
    }
    if (language == "Japanese") {
        return FontFace::JP;
    }
    return FontFace::SC;
}

bool FontLibrary::IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

TTF_Font* FontLibrary::Font(FontFace face, int pixelSize) {
    Library& l = lib();
    const auto key = std::make_pair(static_cast<int>(face), pixelSize);
    if (auto it = l.fonts.find(key); it != l.fonts.end()) {
        return it->second;
    }
    if (!HoldTtf(l)) {
        Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    if (!l.dirSet) {
        l.dir = Paths::AssetsDir() / "fonts";
        l.dirSet = true;
    }
    const std::filesystem::path file = l.dir / kFiles[static_cast<size_t>(face)];
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    // Logged once per face; the other sizes of a missing face fail silently until Shutdown resets
    // the flags.
    if (font == nullptr && !l.missingLogged[static_cast<size_t>(face)]) {
        l.missingLogged[static_cast<size_t>(face)] = true;
        Log::Error("text: cannot open font " + file.string() + ": " + TTF_GetError());
    }
    if (font != nullptr) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    l.fonts.emplace(key, font);
    return font;
}

bool FontLibrary::HasGlyph(FontFace face, uint32_t cp) {
    // Asked at a fixed size: coverage does not depend on size.
    TTF_Font* f = Font(face, 32);
    return f != nullptr && TTF_GlyphIsProvided32(f, cp) != 0;
}

FontFace FontLibrary::FaceFor(uint32_t cp, FontFace cjk) {
    const FontFace first = IsCjk(cp) ? cjk : FontFace::Latin;
    // A space needs no glyph lookup and stays with the Latin face.
    if (cp == ' ' || HasGlyph(first, cp)) {
        return first;
    }
    for (FontFace f : {FontFace::Latin, cjk, FontFace::SC, FontFace::TC, FontFace::JP}) {
        if (f != first && HasGlyph(f, cp)) {
            return f;
        }
    }
    // No face has the character, so the first choice is returned and callers still get a usable
    // face value.
    return first;
}

float FontLibrary::LineSkip(int pixelSize) {
    TTF_Font* f = Font(FontFace::Latin, pixelSize);
    // Without the Latin face the line height is estimated from the size: 100 pixels give 136.
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(pixelSize) * 1.36f;
}

float FontLibrary::Ascent(int pixelSize) {
    TTF_Font* f = Font(FontFace::Latin, pixelSize);
    return f ? static_cast<float>(TTF_FontAscent(f)) : static_cast<float>(pixelSize);
}

// The reference survives later insertions, since unordered_map does not move its elements, but not
// a clearing of the atlas, which a later call can cause. Failures are cached too, with valid left
// false.
const GlyphInfo& FontLibrary::Glyph(FontFace face, int pixelSize, uint32_t cp) {
    Library& l = lib();
    const uint64_t key = Key(face, pixelSize, cp);
    if (auto it = l.glyphs.find(key); it != l.glyphs.end()) {
        return it->second;
    }
    GlyphInfo info;
    TTF_Font* font = Font(face, pixelSize);
    if (font != nullptr && EnsureAtlas()) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
            info.valid = true;
            info.advance = static_cast<float>(advance);
            info.ascent = static_cast<float>(TTF_FontAscent(font));
            if (cp != ' ' && maxx > minx) {
                SDL_Surface* g = TTF_RenderGlyph32_Blended(font, cp, {255, 255, 255, 255});
                if (g != nullptr) {
                    // The glyph does not fit in the rest of the row, so a new row starts below the
                    // tallest glyph of this one.
                    if (l.penX + g->w + kPadding > kAtlasSize) {
                        l.penX = kPadding;
                        l.penY += l.rowHeight + kPadding;
                        l.rowHeight = 0;
                    }
                    // This has to come before the test for a full atlas: a glyph that can never
                    // fit would otherwise clear it and call Glyph again without end.
                    if (g->w + 2 * kPadding > kAtlasSize || g->h + 2 * kPadding > kAtlasSize) {
                        // Bigger than the whole atlas: measured, never drawn.
                        SDL_FreeSurface(g);
                        return l.glyphs.emplace(key, info).first->second;
                    }
                    if (l.penY + g->h + kPadding > kAtlasSize) {
                        // Full: start over; texts lay out again with the new generation.
                        SDL_FreeSurface(g);
                        ClearAtlas();
                        // One retry is enough, because the pen is back at the padding and the size
                        // test above has passed.
                        return Glyph(face, pixelSize, cp);
                    }
                    SDL_Rect dst{l.penX, l.penY, g->w, g->h};
                    // With blending off, the blit copies colour and alpha unchanged into the
                    // transparent atlas.
                    SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
                    SDL_BlitSurface(g, nullptr, l.atlas, &dst);
                    info.atlasRect = {static_cast<float>(l.penX), static_cast<float>(l.penY),
                                      static_cast<float>(g->w), static_cast<float>(g->h)};
                    info.cellWidth = static_cast<float>(g->w);
                    info.cellHeight = static_cast<float>(g->h);
                    l.penX += g->w + kPadding;
                    l.rowHeight = std::max(l.rowHeight, g->h);
                    l.dirty = true;
                    SDL_FreeSurface(g);
                }
            }
        }
    }
    return l.glyphs.emplace(key, info).first->second;
}

SDL_Texture* FontLibrary::AtlasTexture() {
    Library& l = lib();
    Renderer* r = Renderer::Current();
    if (r == nullptr || l.atlas == nullptr) {
        return nullptr;
    }
    if (l.texture != nullptr && l.textureRenderer != r->serial()) {
        // Made for a renderer that is gone: its textures went with it.
        l.texture = nullptr;
    }
    if (l.texture == nullptr) {
        // Streaming on the software renderer, as pictures are there: the renderer reads its
        // pixels to draw a text in a colour through a scratch copy instead of making SDL map the
        // atlas anew (allocating) at every change between white and coloured texts.
        l.texture = SDL_CreateTexture(r->sdl(), SDL_PIXELFORMAT_ARGB8888,
                                      r->software() ? SDL_TEXTUREACCESS_STREAMING
                                                    : SDL_TEXTUREACCESS_STATIC,
                                      kAtlasSize, kAtlasSize);
        if (l.texture == nullptr) {
            Log::Error(std::string("text: cannot make the atlas texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
        l.textureRenderer = r->serial();
        l.dirty = true;
    }
    if (l.dirty) {
        SDL_UpdateTexture(l.texture, nullptr, l.atlas->pixels, l.atlas->pitch);
        Renderer::TextureChanged(l.texture);
        l.dirty = false;
    }
    return l.texture;
}

Vec2 FontLibrary::AtlasSize() {
    return {static_cast<float>(kAtlasSize), static_cast<float>(kAtlasSize)};
}

uint32_t FontLibrary::AtlasGeneration() {
    return lib().generation;
}

int FontLibrary::GlyphCount() {
    return static_cast<int>(lib().glyphs.size());
}

// Faces are closed before SDL_ttf is released. The library can be used again afterwards, as faces
// and atlas are made anew on demand, and the higher generation makes older layouts stale.
void FontLibrary::Shutdown() {
    Library& l = lib();
    for (auto& [key, font] : l.fonts) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    l.fonts.clear();
    ReleaseTtfOf(l);
    l.missingLogged = {};
    ClearAtlas();
    // The texture is destroyed only if the renderer that made it is still current; otherwise just
    // the pointer is dropped.
    if (l.texture != nullptr && Renderer::Current() != nullptr &&
        Renderer::Current()->serial() == l.textureRenderer) {
        Renderer::TextureDestroyed(l.texture);
        SDL_DestroyTexture(l.texture);
    }
    l.texture = nullptr;
    if (l.atlas != nullptr) {
        SDL_FreeSurface(l.atlas);
        l.atlas = nullptr;
    }
}

} // namespace engine
