// Renderer: the two backends, letterboxing, frame recording and its software fast paths, and
// screenshots.
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/BlendFill.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {
namespace {

Renderer* g_current = nullptr;
uint64_t g_serial = 0;

// Scaled copies not drawn for this many drawn frames are let go: long enough to outlast the
// cycle of an animation that breathes through a set of sizes (a boss's idle takes about three
// seconds), so that its sizes are scaled once and not again every cycle.
constexpr int64_t kScaledKeepFrames = 600;
// Past this many bytes of scaled copies, the least recently drawn ones are let go.
constexpr int64_t kScaledBudgetBytes = 32ll << 20;
// Rectangles smaller than this (in pixels) are not worth testing other draws against.
constexpr int kMinOccluderArea = 64 * 64;
constexpr size_t kMaxOccluders = 16;
// Stretched copies of readable pictures are scaled once and kept when drawn at one size in this
// many drawn frames in a row, or, from this many pixels on, when drawn at it again in any later
// frame (stretching those costs more than keeping them).
constexpr int kSteadyFrames = 15;
constexpr int64_t kLargeStretchArea = 128 * 128;
// Kept copies let go are kept for later ones up to this many bytes.
constexpr int64_t kPoolBudgetBytes = 8ll << 20;

// An upright rectangle drawn as two triangles over four corners in one colour with texture
// coordinates that grow (or, mirrored, shrink) with x and y (DrawList's quads): its pixel
// rectangle, its texture rectangle in 0..1 (u0 < u1, v0 < v1), how it is mirrored, and its
// colour. False for anything else (rotated, sheared, shaded).
struct RectQuad {
    SDL_FRect dst;
    float u0, v0, u1, v1;
    SDL_Color color;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};

// The whole-pixel rectangle SDL's software renderer draws for an upright quad: it truncates the
// corner and the size (fills are at least one pixel).
SDL_Rect DrawnRect(const SDL_FRect& r, bool fill) {
    const int w = static_cast<int>(r.w);
    const int h = static_cast<int>(r.h);
    return {static_cast<int>(r.x), static_cast<int>(r.y), fill ? std::max(w, 1) : w,
            fill ? std::max(h, 1) : h};
}

bool AsRectQuad(const SDL_Vertex* v, const int* idx, RectQuad& out) {
    // Two triangles sharing a diagonal: (a, b, c) and (a, c, d).
    if (idx[0] != idx[3] || idx[2] != idx[4]) {
        return false;
    }
    const int corners[4] = {idx[0], idx[1], idx[2], idx[5]};
    if (corners[1] == corners[0] || corners[1] == corners[2] || corners[3] == corners[0] ||
        corners[3] == corners[2] || corners[1] == corners[3] || corners[0] == corners[2]) {
        return false;
    }
    const SDL_Vertex* p[4] = {&v[corners[0]], &v[corners[1]], &v[corners[2]], &v[corners[3]]};
    const SDL_Color c = p[0]->color;
    float x0 = p[0]->position.x, x1 = x0, y0 = p[0]->position.y, y1 = y0;
    for (const SDL_Vertex* q : p) {
        if (std::memcmp(&q->color, &c, sizeof c) != 0) {
            return false;
        }
        x0 = std::min(x0, q->position.x);
        x1 = std::max(x1, q->position.x);
        y0 = std::min(y0, q->position.y);
        y1 = std::max(y1, q->position.y);
    }
    if (!(x1 > x0) || !(y1 > y0)) {
        return false;
    }
    // Each corner sits on the rectangle's corners, the diagonal runs top-left to bottom-right
    // (as SDL's own rectangle test expects) and texture coordinates follow the corners.
    const SDL_Vertex* tl = nullptr;
    const SDL_Vertex* br = nullptr;
    int count = 0;
    for (const SDL_Vertex* q : p) {
        const bool left = q->position.x == x0, right = q->position.x == x1;
        const bool top = q->position.y == y0, bottom = q->position.y == y1;
        if (!(left || right) || !(top || bottom)) {
            return false;
        }
        if (left && top) {
            tl = q;
        } else if (right && bottom) {
            br = q;
        }
        ++count;
    }
    if (tl == nullptr || br == nullptr || (tl != p[0] && tl != p[2]) ||
        (br != p[0] && br != p[2])) {
        return false;
    }
    for (const SDL_Vertex* q : p) {
        const float u = q->position.x == x0 ? tl->tex_coord.x : br->tex_coord.x;
        const float w = q->position.y == y0 ? tl->tex_coord.y : br->tex_coord.y;
        if (q->tex_coord.x != u || q->tex_coord.y != w) {
            return false;
        }
    }
    float u0 = tl->tex_coord.x, v0 = tl->tex_coord.y;
    float u1 = br->tex_coord.x, v1 = br->tex_coord.y;
    int flip = SDL_FLIP_NONE;
    if (u1 < u0) {
        std::swap(u0, u1);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (v1 < v0) {
        std::swap(v0, v1);
        flip |= SDL_FLIP_VERTICAL;
    }
    if (!(u0 >= 0.0f && u1 <= 1.0f && v0 >= 0.0f && v1 <= 1.0f)) {
        return false;
    }
    out = {{x0, y0, x1 - x0, y1 - y0}, u0, v0, u1, v1, c, static_cast<SDL_RendererFlip>(flip)};
    return count == 4;
}

// Whether SDL's software renderer takes two triangles (`prev`, then `cur`, three indices each)
// for an upright rectangle and copies or fills it as one: its own test, step by step
// (SDL_SW_RenderGeometryRaw in SDL 2.26), which compares indices, not positions.
bool SdlTakesPairAsRect(const SDL_Vertex* v, const int* prev, const int* cur) {
    int shared = 0;
    for (int j = 0; j < 3; ++j) {
        shared += (prev[j] == cur[0] || prev[j] == cur[1] || prev[j] == cur[2]) ? 1 : 0;
    }
    if (shared != 2) {
        return false;
    }
    const int k0 = cur[0], k1 = cur[1], k2 = cur[2];
    const float x0 = v[k0].position.x, y0 = v[k0].position.y;
    const float x1 = v[k1].position.x, y1 = v[k1].position.y;
    const float x2 = v[k2].position.x, y2 = v[k2].position.y;
    int a = 0;
    if (x0 <= x1 && y0 <= y1) {
        a = (x0 <= x2 && y0 <= y2) ? k0 : k2;
    } else {
        a = (x1 <= x2 && y1 <= y2) ? k1 : k2;
    }
    int b = 0;
    if (x0 >= x1 && y0 >= y1) {
        b = (x0 >= x2 && y0 >= y2) ? k0 : k2;
    } else {
        b = (x1 >= x2 && y1 >= y2) ? k1 : k2;
    }
    const int c = (k0 != a && k0 != b) ? k0 : (k1 != a && k1 != b) ? k1 : k2;
    const int c2 = (prev[0] != a && prev[0] != b)   ? prev[0]
                   : (prev[1] != a && prev[1] != b) ? prev[1]
                                                    : prev[2];
    const SDL_FPoint& pa = v[a].position;
    const SDL_FPoint& pb = v[b].position;
    for (int third : {c, c2}) {
        const SDL_FPoint& p = v[third].position;
        if (!((pa.x == p.x && pb.y == p.y) || (pa.y == p.y && pb.x == p.x))) {
            return false;
        }
    }
    return std::memcmp(&v[a].color, &v[b].color, sizeof(SDL_Color)) == 0 &&
           std::memcmp(&v[a].color, &v[c].color, sizeof(SDL_Color)) == 0 &&
           std::memcmp(&v[a].color, &v[c2].color, sizeof(SDL_Color)) == 0;
}

// The texture pixels an upright quad copies, truncated as SDL's rectangle path takes them.
SDL_Rect SourceRect(const RectQuad& r, int texW, int texH) {
    SDL_Rect src;
    src.x = static_cast<int>(r.u0 * static_cast<float>(texW));
    src.y = static_cast<int>(r.v0 * static_cast<float>(texH));
    src.w = static_cast<int>(r.u1 * static_cast<float>(texW)) - src.x;
    src.h = static_cast<int>(r.v1 * static_cast<float>(texH)) - src.y;
    return src;
}

// Whole-pixel bounds of some vertices.
SDL_Rect BoundsOf(const SDL_Vertex* v, const int* idx, int count) {
    float x0 = 3.4e38f, y0 = 3.4e38f, x1 = -3.4e38f, y1 = -3.4e38f;
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint& p = v[idx[i]].position;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const int ix0 = static_cast<int>(std::floor(x0)) - 1;
    const int iy0 = static_cast<int>(std::floor(y0)) - 1;
    return {ix0, iy0, static_cast<int>(std::ceil(x1)) + 1 - ix0,
            static_cast<int>(std::ceil(y1)) + 1 - iy0};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Mixes one word into a running 64-bit hash.
uint64_t Mix(uint64_t h, uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

uint64_t VertexHash(const SDL_Vertex& v) {
    uint64_t position = 0;
    uint64_t uv = 0;
    uint32_t color = 0;
    std::memcpy(&position, &v.position, sizeof position);
    std::memcpy(&uv, &v.tex_coord, sizeof uv);
    std::memcpy(&color, &v.color, sizeof color);
    return Mix(Mix(position, uv), color);
}

// True for an OpenGL renderer whose driver rasterises on the processor (Mesa's llvmpipe and
// softpipe, the classic software rasteriser).
bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name =
        getString != nullptr ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string rendererName(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (rendererName.find(soft) != std::string::npos) {
            return true;
        }
    }
    return false;
}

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
    r->software_ = true;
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
    if (r->renderer_ && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr &&
        RasterisesOnTheCpu(r->renderer_)) {
        // An OpenGL drawn by the processor (virtual machines, remote desktops, virtual X
        // servers) costs several times what the software renderer with its fast paths does, and
        // keeps a pool of threads spinning besides.
        Log::Info("Renderer: OpenGL is drawn in software here, using the software renderer");
        SDL_DestroyRenderer(r->renderer_);
        r->renderer_ = nullptr;
    }
    if (!r->renderer_) {
        if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
            Log::Info("Renderer: no hardware renderer, using the software one");
        }
        // Presented through the window system's own framebuffer, not through yet another
        // (software) OpenGL.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        Log::Error(std::string("Renderer: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    r->software_ =
        SDL_GetRendererInfo(r->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
        for (const Scaled& c : scaled_) {
            if (c.texture != nullptr) {
                SDL_DestroyTexture(c.texture);
            }
        }
        for (const Scratch& k : scratch_) {
            if (k.texture != nullptr) {
                SDL_DestroyTexture(k.texture);
            }
        }
        for (const Pooled& p : pool_) {
            SDL_DestroyTexture(p.texture);
        }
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
        if (w != outputWidth_ || h != outputHeight_) {
            valid_ = false; // a new size: the output holds nothing of the last frame
        }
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
    Flush();
    UpdateLayout();
    frame_.Clear();
    recording_ = true;
    const bool bars = offset_.x >= 0.5f || offset_.y >= 0.5f;
    if (bars) {
        // Black bars around the letterboxed canvas, then the canvas itself.
        frame_.commands.push_back({Command::Kind::ClearOutput, nullptr, {0, 0, 0, 255}});
    }
    SetTarget(nullptr);
    Clear(canvasColor);
}

void Renderer::Present() {
    Flush();
    if (presentPending_ || !window_) {
        SDL_RenderPresent(renderer_);
        presentPending_ = false;
    }
}

void Renderer::Invalidate() {
    valid_ = false;
}

void Renderer::TextureChanged(SDL_Texture* texture) {
    Renderer* r = g_current;
    if (r == nullptr || texture == nullptr) {
        return;
    }
    r->valid_ = false;
    r->DropScaled(texture);
}

void Renderer::TextureDestroyed(SDL_Texture* texture) {
    Renderer* r = g_current;
    if (r == nullptr || texture == nullptr) {
        return;
    }
    TextureChanged(texture);
    for (size_t i = 0; i < r->scratch_.size();) {
        if (r->scratch_[i].target == texture) {
            if (r->scratch_[i].texture != nullptr) {
                SDL_DestroyTexture(r->scratch_[i].texture);
            }
            r->scratch_[i] = r->scratch_.back();
            r->scratch_.pop_back();
        } else {
            ++i;
        }
    }
    r->homes_.erase(texture);
    std::erase_if(r->homes_, [texture](const auto& h) { return h.second.target == texture; });
    // A pending frame must not draw a texture that is going away: its draws are dropped (and
    // what was drawn into it, when it is a render texture).
    bool intoIt = false;
    for (Command& c : r->frame_.commands) {
        if (c.kind == Command::Kind::Target) {
            intoIt = c.texture == texture;
        }
        if (c.kind == Command::Kind::Geometry && (c.texture == texture || intoIt)) {
            c.vertexCount = 0;
            c.indexCount = 0;
        }
    }
}

void Renderer::SetTarget(Texture* target) {
    SDL_Texture* t = target ? target->sdl() : nullptr;
    if (!recording_) {
        ApplyTarget(t);
        return;
    }
    frame_.commands.push_back({Command::Kind::Target, t});
}

void Renderer::ApplyTarget(SDL_Texture* target) {
    SDL_SetRenderTarget(renderer_, target);
    executingTarget_ = target;
    const bool bars = offset_.x >= 0.5f || offset_.y >= 0.5f;
    const bool inPass = pass_ != nullptr && pass_->target == target;
    if ((target == nullptr && bars) || inPass) {
        SDL_Rect clip{0, 0, outputWidth_, outputHeight_};
        if (target == nullptr && bars) {
            clip = {static_cast<int>(offset_.x), static_cast<int>(offset_.y),
                    static_cast<int>(CanvasWidth * scale_ + 0.5f),
                    static_cast<int>(CanvasHeight * scale_ + 0.5f)};
        } else if (target != nullptr) {
            SDL_QueryTexture(target, nullptr, nullptr, &clip.w, &clip.h);
        }
        if (inPass && !SDL_IntersectRect(&clip, &pass_->rect, &clip)) {
            clip = {0, 0, 0, 0};
        }
        SDL_RenderSetClipRect(renderer_, &clip);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void Renderer::Clear(Color color) {
    const SDL_Color c = ToSdl(color);
    if (!recording_) {
        ApplyClear(c);
        return;
    }
    frame_.commands.push_back({Command::Kind::Clear, nullptr, c});
}

void Renderer::ApplyClear(SDL_Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const bool bars = offset_.x >= 0.5f || offset_.y >= 0.5f;
    if ((executingTarget_ == nullptr && bars) || pass_ != nullptr) {
        // RenderClear ignores the clip rectangle: fill the canvas area (or the texture) instead.
        SDL_BlendMode mode;
        SDL_GetRenderDrawBlendMode(renderer_, &mode);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_FRect rect{offset_.x, offset_.y, CanvasWidth * scale_, CanvasHeight * scale_};
        if (executingTarget_ != nullptr) {
            int w = 0, h = 0;
            SDL_QueryTexture(executingTarget_, nullptr, nullptr, &w, &h);
            rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
        } else if (!bars) {
            rect = {0, 0, static_cast<float>(outputWidth_), static_cast<float>(outputHeight_)};
        }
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
    if (!recording_) {
        SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.empty() ? nullptr : indices.data(),
                           static_cast<int>(indices.size()));
        return;
    }
    Command c{Command::Kind::Geometry, texture};
    c.firstVertex = static_cast<int>(frame_.vertices.size());
    c.vertexCount = static_cast<int>(vertices.size());
    c.firstIndex = static_cast<int>(frame_.indices.size());
    frame_.vertices.insert(frame_.vertices.end(), vertices.begin(), vertices.end());
    if (indices.empty()) {
        // Unindexed triangles: number them, so every command is drawn the same way.
        for (int i = 0; i < c.vertexCount; ++i) {
            frame_.indices.push_back(i);
        }
        c.indexCount = c.vertexCount;
    } else {
        frame_.indices.insert(frame_.indices.end(), indices.begin(), indices.end());
        c.indexCount = static_cast<int>(indices.size());
    }
    frame_.commands.push_back(c);
}

bool Renderer::Recording::operator==(const Recording& o) const {
    return commands == o.commands && indices == o.indices && vertices.size() == o.vertices.size() &&
           (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(),
                                            vertices.size() * sizeof(SDL_Vertex)) == 0);
}

void Renderer::Flush() {
    if (!recording_) {
        return;
    }
    recording_ = false;
    if (valid_ && frame_ == drawn_) {
        ++framesSkipped_;
        return;
    }
    // On the software renderer the output and the render textures keep their last pictures:
    // only the tiles whose contents changed are drawn again.
    const bool hashed = software_ && HashTiles(frame_, frameGrids_, frameGridsUsed_, samples_);
    const bool partial = hashed && valid_ && gridsValid_ && PlanParts();
    Execute(partial);
    std::swap(frame_, drawn_);
    frame_.Clear();
    std::swap(grids_, frameGrids_);
    std::swap(gridsUsed_, frameGridsUsed_);
    gridsValid_ = hashed;
    valid_ = true;
    presentPending_ = true;
    ++framesDrawn_;
    if (partial) {
        ++framesPartial_;
    }
    TrimScaled();
}

bool Renderer::HashTiles(const Recording& r, std::vector<Grid>& grids, int& used,
                         std::vector<Sample>& samples) {
    used = 0;
    samples.clear();
    commandBounds_.assign(r.commands.size(), SDL_Rect{0, 0, 0, 0});
    auto gridOf = [&](SDL_Texture* target) -> int {
        for (int i = 0; i < used; ++i) {
            if (grids[static_cast<size_t>(i)].target == target) {
                return i;
            }
        }
        if (static_cast<size_t>(used) == grids.size()) {
            grids.emplace_back();
        }
        Grid& g = grids[static_cast<size_t>(used)];
        g.target = target;
        g.width = outputWidth_;
        g.height = outputHeight_;
        if (target != nullptr) {
            SDL_QueryTexture(target, nullptr, nullptr, &g.width, &g.height);
        }
        g.tilesX = (g.width + kTile - 1) / kTile;
        g.tilesY = (g.height + kTile - 1) / kTile;
        g.hashes.assign(static_cast<size_t>(g.tilesX) * static_cast<size_t>(g.tilesY),
                        0x243F6A8885A308D3ull);
        return used++;
    };
    auto mix = [](Grid& g, const SDL_Rect& b, uint64_t value) {
        const int x0 = std::max(b.x, 0);
        const int y0 = std::max(b.y, 0);
        const int x1 = std::min(b.x + b.w, g.width);
        const int y1 = std::min(b.y + b.h, g.height);
        if (x1 <= x0 || y1 <= y0) {
            return; // off the target: changes nothing that shows
        }
        for (int y = y0 / kTile; y <= (y1 - 1) / kTile; ++y) {
            uint64_t* row =
                g.hashes.data() + static_cast<size_t>(y) * static_cast<size_t>(g.tilesX);
            for (int x = x0 / kTile; x <= (x1 - 1) / kTile; ++x) {
                row[x] = Mix(row[x], value);
            }
        }
    };
    int current = gridOf(nullptr);
    for (size_t ci = 0; ci < r.commands.size(); ++ci) {
        const Command& c = r.commands[ci];
        switch (c.kind) {
        case Command::Kind::Target:
            for (const Sample& s : samples) {
                if (grids[static_cast<size_t>(s.from)].target == c.texture) {
                    return false; // drawn into after being shown: no order to follow
                }
            }
            current = gridOf(c.texture);
            break;
        case Command::Kind::Clear:
        case Command::Kind::ClearOutput: {
            Grid& g = grids[static_cast<size_t>(current)];
            uint32_t color = 0;
            std::memcpy(&color, &c.color, sizeof color);
            mix(g, {0, 0, g.width, g.height}, Mix(static_cast<uint64_t>(c.kind) + 1, color));
            break;
        }
        case Command::Kind::Geometry: {
            // A render texture drawn this frame is followed through its own tiles: the quads
            // that show it are hashed by where they are, and what changed in it is mapped onto
            // them when the parts are planned.
            int from = -1;
            for (int i = 0; c.texture != nullptr && i < used; ++i) {
                if (grids[static_cast<size_t>(i)].target == c.texture) {
                    from = i;
                }
            }
            if (from == current) {
                return false; // a texture drawn into itself
            }
            const SDL_Vertex* v = r.vertices.data() + c.firstVertex;
            const int* idx = r.indices.data() + c.firstIndex;
            const uint64_t base = Mix(0x51, reinterpret_cast<uintptr_t>(c.texture));
            Grid& g = grids[static_cast<size_t>(current)];
            for (int q = 0; q < c.indexCount; q += 6) {
                const int n = std::min(6, c.indexCount - q);
                uint64_t h = base;
                for (int k = 0; k < n; ++k) {
                    h = Mix(h, VertexHash(v[idx[q + k]]));
                }
                const SDL_Rect b = BoundsOf(v, idx + q, n);
                mix(g, b, h);
                SDL_Rect& all = commandBounds_[ci];
                if (all.w == 0) {
                    all = b;
                } else {
                    SDL_UnionRect(&all, &b, &all);
                }
                if (from >= 0) {
                    samples.push_back({current, from, static_cast<int>(ci), q});
                }
            }
            break;
        }
        }
    }
    return true;
}

bool Renderer::PlanParts() {
    parts_.clear();
    // Every target of this frame was drawn last frame at the same size.
    for (int i = 0; i < frameGridsUsed_; ++i) {
        Grid& g = frameGrids_[static_cast<size_t>(i)];
        const Grid* before = nullptr;
        for (int k = 0; k < gridsUsed_; ++k) {
            const Grid& o = grids_[static_cast<size_t>(k)];
            if (o.target == g.target && o.width == g.width && o.height == g.height) {
                before = &o;
            }
        }
        if (before == nullptr) {
            return false;
        }
        g.forced.assign(g.hashes.size(), 0);
        g.resolved = false;
        g.dirty.clear();
    }
    // Sources first: a target is planned once every render texture it shows is.
    for (bool progress = true; progress;) {
        progress = false;
        for (int i = 0; i < frameGridsUsed_; ++i) {
            Grid& g = frameGrids_[static_cast<size_t>(i)];
            if (g.resolved) {
                continue;
            }
            bool ready = true;
            for (const Sample& s : samples_) {
                ready = ready && (s.into != i || frameGrids_[static_cast<size_t>(s.from)].resolved);
            }
            if (!ready) {
                continue;
            }
            // What changed in a texture shown here changed where it shows.
            for (const Sample& s : samples_) {
                if (s.into != i) {
                    continue;
                }
                const Grid& from = frameGrids_[static_cast<size_t>(s.from)];
                const Command& c = frame_.commands[static_cast<size_t>(s.command)];
                const SDL_Vertex* v = frame_.vertices.data() + c.firstVertex;
                const int* idx = frame_.indices.data() + c.firstIndex;
                const int n = std::min(6, c.indexCount - s.quad);
                const SDL_Rect bounds = BoundsOf(v, idx + s.quad, n);
                RectQuad r;
                const bool upright = n == 6 && AsRectQuad(v, idx + s.quad, r) && r.u1 > r.u0 &&
                                     r.v1 > r.v0 && r.flip == SDL_FLIP_NONE;
                for (const SDL_Rect& d : from.dirty) {
                    SDL_Rect area = bounds;
                    if (upright) {
                        // Texture pixels to target pixels, two pixels wider for the filtering.
                        const float sx = r.dst.w / ((r.u1 - r.u0) * static_cast<float>(from.width));
                        const float sy =
                            r.dst.h / ((r.v1 - r.v0) * static_cast<float>(from.height));
                        const float x0 = r.dst.x + (d.x - r.u0 * from.width) * sx;
                        const float y0 = r.dst.y + (d.y - r.v0 * from.height) * sy;
                        const SDL_Rect mapped{
                            static_cast<int>(std::floor(x0)) - 2,
                            static_cast<int>(std::floor(y0)) - 2,
                            static_cast<int>(std::ceil(static_cast<float>(d.w) * sx)) + 5,
                            static_cast<int>(std::ceil(static_cast<float>(d.h) * sy)) + 5};
                        if (!SDL_IntersectRect(&mapped, &bounds, &area)) {
                            continue;
                        }
                    }
                    const int x0 = std::max(area.x, 0) / kTile;
                    const int y0 = std::max(area.y, 0) / kTile;
                    const int x1 = std::min(area.x + area.w, g.width) - 1;
                    const int y1 = std::min(area.y + area.h, g.height) - 1;
                    for (int y = y0; y1 >= 0 && y <= y1 / kTile; ++y) {
                        for (int x = x0; x1 >= 0 && x <= x1 / kTile; ++x) {
                            g.forced[static_cast<size_t>(y) * static_cast<size_t>(g.tilesX) + x] =
                                1;
                        }
                    }
                }
            }
            const Grid* before = nullptr;
            for (int k = 0; k < gridsUsed_; ++k) {
                if (grids_[static_cast<size_t>(k)].target == g.target) {
                    before = &grids_[static_cast<size_t>(k)];
                }
            }
            if (!DirtyRects(g, *before)) {
                g.dirty.assign(1, SDL_Rect{0, 0, g.width, g.height});
            }
            for (const SDL_Rect& d : g.dirty) {
                parts_.push_back({g.target, d});
            }
            g.resolved = true;
            progress = true;
        }
    }
    for (int i = 0; i < frameGridsUsed_; ++i) {
        if (!frameGrids_[static_cast<size_t>(i)].resolved) {
            return false; // textures showing each other
        }
    }
    return true;
}

bool Renderer::DirtyRects(Grid& now, const Grid& before) {
    // Runs of changed tiles along each row; a run right under one of the same columns extends it.
    constexpr size_t kMaxRects = 12;
    std::vector<SDL_Rect>& dirty = now.dirty;
    dirty.clear();
    const int tx = now.tilesX;
    auto changed = [&](size_t i) {
        return now.hashes[i] != before.hashes[i] || now.forced[i] != 0;
    };
    size_t open = 0; // rects [open, end) may still grow downwards
    for (int y = 0; y < now.tilesY; ++y) {
        const size_t rowStart = dirty.size();
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(tx);
        for (int x = 0; x < tx;) {
            if (!changed(row + static_cast<size_t>(x))) {
                ++x;
                continue;
            }
            int end = x;
            while (end < tx && changed(row + static_cast<size_t>(end))) {
                ++end;
            }
            bool grown = false;
            for (size_t k = open; k < rowStart; ++k) {
                SDL_Rect& d = dirty[k];
                if (d.x == x && d.w == end - x && d.y + d.h == y) {
                    ++d.h;
                    grown = true;
                    break;
                }
            }
            if (!grown) {
                dirty.push_back({x, y, end - x, 1});
            }
            x = end;
        }
        // Rects that did not reach this row are closed.
        size_t keep = open;
        for (size_t k = open; k < dirty.size(); ++k) {
            if (dirty[k].y + dirty[k].h != y + 1) {
                std::swap(dirty[keep++], dirty[k]);
            }
        }
        open = keep;
    }
    if (dirty.size() > kMaxRects) {
        SDL_Rect box = dirty[0];
        for (const SDL_Rect& d : dirty) {
            SDL_UnionRect(&box, &d, &box);
        }
        dirty.assign(1, box);
    }
    int64_t area = 0;
    for (SDL_Rect& d : dirty) {
        d = {d.x * kTile, d.y * kTile, d.w * kTile, d.h * kTile};
        d.w = std::min(d.w, now.width - d.x);
        d.h = std::min(d.h, now.height - d.y);
        area += static_cast<int64_t>(d.w) * d.h;
    }
    // Past about half of the target, one full pass is cheaper than several clipped ones.
    return area * 2 <= static_cast<int64_t>(now.width) * now.height;
}

bool Renderer::InPass(const SDL_Rect& bounds) const {
    return pass_ == nullptr || SDL_HasIntersection(&pass_->rect, &bounds);
}

bool Renderer::ClearIsRedundant(int commandIndex) const {
    // Another clear of the same target follows before anything is drawn.
    for (size_t k = static_cast<size_t>(commandIndex) + 1; k < frame_.commands.size(); ++k) {
        const Command& c = frame_.commands[k];
        if (c.kind == Command::Kind::Clear) {
            return true;
        }
        if (c.kind == Command::Kind::ClearOutput ||
            (c.kind == Command::Kind::Geometry && c.indexCount > 0) ||
            (c.kind == Command::Kind::Target && c.texture != executingTarget_)) {
            return false;
        }
    }
    return false;
}

void Renderer::Execute(bool partial) {
    rasterCommand_ = -1;
    if (software_) {
        FindOccluders();
    }
    if (!partial) {
        lastPixelsDrawn_ = static_cast<int64_t>(outputWidth_) * outputHeight_;
        ExecutePass();
        return;
    }
    // Each part runs through the frame drawing only into its own target, clipped to it.
    lastPixelsDrawn_ = 0;
    for (const Part& part : parts_) {
        pass_ = &part;
        if (part.target == nullptr) {
            lastPixelsDrawn_ += static_cast<int64_t>(part.rect.w) * part.rect.h;
        }
        ExecutePass();
    }
    pass_ = nullptr;
    ApplyTarget(nullptr);
}

void Renderer::ExecutePass() {
    executingTarget_ = nullptr;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < frame_.commands.size(); ++i) {
        const Command& c = frame_.commands[i];
        switch (c.kind) {
        case Command::Kind::Target:
            ApplyTarget(c.texture);
            if (c.texture != nullptr && (pass_ == nullptr || pass_->target == c.texture)) {
                // Scaled copies of a render texture are scaled again once it was drawn into.
                DrawnTarget* t = FindTarget(c.texture);
                if (t == nullptr) {
                    targets_.push_back({c.texture});
                    t = &targets_.back();
                }
                if (t->frame != framesDrawn_) {
                    t->opaque = false;
                    t->before = t->serial;
                }
                t->frame = framesDrawn_;
                t->serial = ++drawSerial_;
                if (i + 1 < frame_.commands.size() &&
                    frame_.commands[i + 1].kind == Command::Kind::Clear &&
                    frame_.commands[i + 1].color.a == 255) {
                    t->opaque = true; // cleared opaque; blended draws keep it opaque
                }
            }
            break;
        case Command::Kind::ClearOutput:
            if (pass_ != nullptr && (pass_->target != nullptr || executingTarget_ != nullptr)) {
                break;
            }
            SDL_RenderSetClipRect(renderer_, pass_ != nullptr ? &pass_->rect : nullptr);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            if (pass_ != nullptr) {
                // RenderClear ignores the clip rectangle.
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer_, &pass_->rect);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            } else {
                SDL_RenderClear(renderer_);
            }
            ApplyTarget(executingTarget_);
            break;
        case Command::Kind::Clear:
            if (pass_ != nullptr && executingTarget_ != pass_->target) {
                break;
            }
            if (!ClearIsRedundant(static_cast<int>(i)) &&
                (!software_ || !Hidden(static_cast<int>(i), -1, {0, 0, 0, 0}))) {
                ApplyClear(c.color);
            }
            break;
        case Command::Kind::Geometry:
            // In a part, only the draws of its target that reach into it.
            if (pass_ == nullptr || (executingTarget_ == pass_->target &&
                                     SDL_HasIntersection(&commandBounds_[i], &pass_->rect))) {
                ExecuteGeometry(static_cast<int>(i));
            }
            break;
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ApplyTarget(nullptr);
}

void Renderer::FindOccluders() {
    occluders_.clear();
    segments_.clear();
    int segment = 0;
    for (size_t ci = 0; ci < frame_.commands.size(); ++ci) {
        const Command& c = frame_.commands[ci];
        // Draws are only hidden by rectangles drawn later into the same target: a target
        // switch starts a new segment.
        if (c.kind == Command::Kind::Target || c.kind == Command::Kind::ClearOutput) {
            ++segment;
        }
        segments_.push_back(segment);
        if (c.kind != Command::Kind::Geometry) {
            continue;
        }
        // Opaque fills, and copies of pictures whose copied part has no transparent pixel (a
        // render texture's alpha is not known here: never).
        const Texture* picture = Texture::Of(c.texture);
        int texW = 0, texH = 0;
        if (c.texture != nullptr) {
            SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
            if (picture == nullptr || picture->isRenderTarget() ||
                SDL_GetTextureBlendMode(c.texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) {
                continue;
            }
            SDL_QueryTexture(c.texture, nullptr, nullptr, &texW, &texH);
        }
        const SDL_Vertex* v = frame_.vertices.data() + c.firstVertex;
        const int* idx = frame_.indices.data() + c.firstIndex;
        for (int q = 0; q + 6 <= c.indexCount; q += 6) {
            RectQuad r;
            if (!AsRectQuad(v, idx + q, r) || r.color.a != 255) {
                continue;
            }
            const SDL_Rect rect = DrawnRect(r.dst, c.texture == nullptr); // what the draw covers
            if (rect.w * rect.h < kMinOccluderArea) {
                continue;
            }
            // Scaled, such a part stays opaque to its edges: SDL's filter reads only inside the
            // copied part (its edge pixels repeated past it).
            if (c.texture != nullptr && !picture->OpaqueOver(SourceRect(r, texW, texH))) {
                continue;
            }
            if (occluders_.size() == kMaxOccluders) {
                // Keep the biggest ones.
                auto smallest = std::min_element(
                    occluders_.begin(), occluders_.end(), [](const Occluder& a, const Occluder& b) {
                        return a.rect.w * a.rect.h < b.rect.w * b.rect.h;
                    });
                if (smallest->rect.w * smallest->rect.h >= rect.w * rect.h) {
                    continue;
                }
                occluders_.erase(smallest);
            }
            occluders_.push_back({static_cast<int>(ci), q, rect});
        }
    }
}

bool Renderer::Hidden(int commandIndex, int quadIndex, const SDL_Rect& bounds) const {
    if (occluders_.empty()) {
        return false;
    }
    SDL_Rect area = bounds;
    const Command& self = frame_.commands[static_cast<size_t>(commandIndex)];
    if (self.kind == Command::Kind::Clear) {
        // A clear of the canvas covers the canvas area; a clear of a texture, all of it.
        if (executingTarget_ != nullptr) {
            return false; // textures' sizes are not known here; their clears stay
        }
        area = {static_cast<int>(offset_.x), static_cast<int>(offset_.y),
                static_cast<int>(CanvasWidth * scale_ + 0.5f),
                static_cast<int>(CanvasHeight * scale_ + 0.5f)};
        if (offset_.x >= 0.5f || offset_.y >= 0.5f) {
            return false; // the bars' clear: one full clear, cheap enough
        }
    }
    const int segment = segments_[static_cast<size_t>(commandIndex)];
    for (const Occluder& o : occluders_) {
        if (o.command < commandIndex || (o.command == commandIndex && o.quad <= quadIndex) ||
            segments_[static_cast<size_t>(o.command)] != segment) {
            continue;
        }
        if (Contains(o.rect, area)) {
            return true;
        }
    }
    return false;
}

void Renderer::ExecuteGeometry(int commandIndex) {
    const Command& c = frame_.commands[static_cast<size_t>(commandIndex)];
    if (c.indexCount == 0) {
        return;
    }
    const SDL_Vertex* v = frame_.vertices.data() + c.firstVertex;
    const int* idx = frame_.indices.data() + c.firstIndex;
    if (!software_) {
        SDL_RenderGeometry(renderer_, c.texture, v, c.vertexCount, idx, c.indexCount);
        return;
    }
    // Upright rectangles are drawn here; runs of anything else go to SDL as they came.
    int texW = 0, texH = 0;
    if (c.texture != nullptr) {
        SDL_QueryTexture(c.texture, nullptr, nullptr, &texW, &texH);
    }
    int runStart = 0;
    auto submit = [&](int from, int count) {
        const SDL_Rect bounds = BoundsOf(v, idx + from, count);
        if (InPass(bounds) && !Hidden(commandIndex, from, bounds)) {
            DrawTriangles(commandIndex, from, count);
        }
    };
    auto flushRun = [&](int end) {
        if (end <= runStart) {
            return;
        }
        if (pass_ == nullptr) {
            submit(runStart, end - runStart);
            return;
        }
        // Drawing a part: only the quads of the run that reach into it, in runs of their own.
        int from = -1;
        for (int k = runStart; k < end; k += 6) {
            const int n = std::min(6, end - k);
            const bool in = InPass(BoundsOf(v, idx + k, n));
            if (in && from < 0) {
                from = k;
            } else if (!in && from >= 0) {
                submit(from, k - from);
                from = -1;
            }
        }
        if (from >= 0) {
            submit(from, end - from);
        }
    };
    int q = 0;
    for (; q + 6 <= c.indexCount; q += 6) {
        RectQuad r;
        if (!AsRectQuad(v, idx + q, r)) {
            continue;
        }
        flushRun(q);
        runStart = q + 6;
        // Whole pixels the way SDL's own rectangle path takes them, so the pixels match.
        const SDL_Rect dst = DrawnRect(r.dst, c.texture == nullptr);
        if (dst.w <= 0 || dst.h <= 0) {
            continue; // SDL draws nothing for a copy less than a pixel wide
        }
        if (!InPass(dst) || Hidden(commandIndex, q, dst)) {
            continue;
        }
        SDL_Rect src{};
        if (c.texture != nullptr) {
            src = SourceRect(r, texW, texH);
            if (src.w <= 0 || src.h <= 0) {
                continue; // SDL draws nothing for an empty source either
            }
        }
        DrawRect(c.texture, src, dst, r.color, r.flip);
    }
    flushRun(c.indexCount);
}

bool Renderer::RasterSourceFor(int commandIndex) {
    if (rasterCommand_ == commandIndex) {
        return rasterSource_;
    }
    rasterCommand_ = commandIndex;
    rasterSource_ = false;
    const Command& c = frame_.commands[static_cast<size_t>(commandIndex)];
    Uint32 format = 0;
    int access = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    if (c.texture == nullptr ||
        SDL_QueryTexture(c.texture, &format, &access, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING ||
        SDL_GetTextureBlendMode(c.texture, &mode) != 0 ||
        (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE)) {
        return false;
    }
    // SDL draws nothing of a call with a texture coordinate out of range: left to it.
    const SDL_Vertex* v = frame_.vertices.data() + c.firstVertex;
    for (int i = 0; i < c.vertexCount; ++i) {
        const SDL_FPoint& t = v[i].tex_coord;
        if (!(t.x >= 0.0f && t.x <= 1.0f && t.y >= 0.0f && t.y <= 1.0f)) {
            return false;
        }
    }
    rasterSource_ = true;
    return true;
}

void Renderer::DrawTriangles(int commandIndex, int from, int count) {
    const Command& c = frame_.commands[static_cast<size_t>(commandIndex)];
    const SDL_Vertex* v = frame_.vertices.data() + c.firstVertex;
    const int* idx = frame_.indices.data() + c.firstIndex;
    if (count % 3 != 0 || !RasterSourceFor(commandIndex)) {
        SDL_RenderGeometry(renderer_, c.texture, v, c.vertexCount, idx + from, count);
        return;
    }
    int texW = 0, texH = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &texW, &texH);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(c.texture, &mode);
    const TriangleRaster::Blend blend =
        mode == SDL_BLENDMODE_NONE ? TriangleRaster::Blend::None : TriangleRaster::Blend::Blend;
    // SDL pairs each triangle with the one before it: a pair it takes for a rectangle it copies
    // (or fills) as one, any other triangle it rasterises alone. The same walk here.
    auto draw = [&](int t) {
        const SDL_Vertex* p[3] = {&v[idx[t]], &v[idx[t + 1]], &v[idx[t + 2]]};
        const bool uniform = std::memcmp(&p[0]->color, &p[1]->color, sizeof(SDL_Color)) == 0 &&
                             std::memcmp(&p[0]->color, &p[2]->color, sizeof(SDL_Color)) == 0;
        TriangleRaster::Corner corners[3];
        for (int k = 0; k < 3; ++k) {
            corners[k] =
                TriangleRaster::FromVertex(p[k]->position.x, p[k]->position.y, p[k]->tex_coord.x,
                                           p[k]->tex_coord.y, texW, texH);
        }
        const TriangleRaster tri(corners, p[0]->color, blend, texW, texH);
        if (tri.kind() == TriangleRaster::Kind::Empty) {
            return;
        }
        if (!uniform || tri.kind() != TriangleRaster::Kind::Ready) {
            // Shaded corners, or beyond what is reproduced here: SDL draws it.
            FlushRasterOrSubmit(commandIndex);
            SDL_RenderGeometry(renderer_, c.texture, v, c.vertexCount, idx + t, 3);
            return;
        }
        // Triangles far apart are drawn in separate batches: reading back and copying the box
        // between them would cost more than it saves.
        const SDL_Rect& b = tri.bounds();
        const int64_t area = static_cast<int64_t>(b.w) * b.h;
        if (!rasterBatch_.empty()) {
            SDL_Rect box;
            SDL_UnionRect(&rasterBox_, &b, &box);
            if (static_cast<int64_t>(box.w) * box.h > 2 * (rasterArea_ + area) + 1024) {
                FlushRasterOrSubmit(commandIndex);
            }
        }
        if (rasterBatch_.empty()) {
            rasterBox_ = b;
            rasterArea_ = 0;
        } else {
            SDL_UnionRect(&rasterBox_, &b, &rasterBox_);
        }
        rasterArea_ += area;
        rasterBatch_.push_back(tri);
        rasterBatchIndices_.push_back(t);
    };
    int prev = -1;
    for (int t = from; t < from + count; t += 3) {
        if (prev < 0) {
            prev = t;
            continue;
        }
        if (SdlTakesPairAsRect(v, idx + prev, idx + t)) {
            FlushRasterOrSubmit(commandIndex);
            const int pair[6] = {idx[prev], idx[prev + 1], idx[prev + 2],
                                 idx[t],    idx[t + 1],    idx[t + 2]};
            SDL_RenderGeometry(renderer_, c.texture, v, c.vertexCount, pair, 6);
            prev = -1;
            continue;
        }
        draw(prev);
        prev = t;
    }
    if (prev >= 0) {
        draw(prev);
    }
    FlushRasterOrSubmit(commandIndex);
}

void Renderer::FlushRasterOrSubmit(int commandIndex) {
    if (rasterBatch_.empty()) {
        return;
    }
    if (!FlushRaster(commandIndex)) {
        const Command& c = frame_.commands[static_cast<size_t>(commandIndex)];
        const SDL_Vertex* v = frame_.vertices.data() + c.firstVertex;
        const int* idx = frame_.indices.data() + c.firstIndex;
        for (int t : rasterBatchIndices_) {
            SDL_RenderGeometry(renderer_, c.texture, v, c.vertexCount, idx + t, 3);
        }
    }
    rasterBatch_.clear();
    rasterBatchIndices_.clear();
}

bool Renderer::FlushRaster(int commandIndex) {
    const Command& c = frame_.commands[static_cast<size_t>(commandIndex)];
    // The covered box, within the target and its clip rectangle.
    SDL_Rect target{0, 0, outputWidth_, outputHeight_};
    if (executingTarget_ != nullptr) {
        SDL_QueryTexture(executingTarget_, nullptr, nullptr, &target.w, &target.h);
    }
    SDL_Rect box;
    if (!SDL_IntersectRect(&rasterBox_, &target, &box)) {
        return true;
    }
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&box, &clip, &box)) {
            return true;
        }
    }
    Scratch* scratchFor = ScratchFor(
        executingTarget_, Variant({255, 255, 255, 255}, SDL_BLENDMODE_NONE), box.w, box.h);
    if (scratchFor == nullptr) {
        return false;
    }
    SDL_Texture* scratchTexture = scratchFor->texture;
    void* scratchPixels = nullptr;
    int scratchPitch = 0;
    if (SDL_LockTexture(scratchTexture, nullptr, &scratchPixels, &scratchPitch) != 0) {
        return false;
    }
    // What the target holds under the box, drawn into, and put back whole.
    if (SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_ARGB8888, scratchPixels,
                             scratchPitch) != 0) {
        SDL_UnlockTexture(scratchTexture);
        return false;
    }
    void* sourcePixels = nullptr;
    int sourcePitch = 0;
    int texW = 0, texH = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &texW, &texH);
    if (SDL_LockTexture(c.texture, nullptr, &sourcePixels, &sourcePitch) != 0) {
        SDL_UnlockTexture(scratchTexture);
        return false;
    }
    // SDL's software renderer hands out the streaming texture's own pixels on lock: what was
    // uploaded is read back as it is.
    const TriangleRaster::Image source{static_cast<uint32_t*>(sourcePixels), sourcePitch / 4, texW,
                                       texH};
    TriangleRaster::Image scratch{static_cast<uint32_t*>(scratchPixels), scratchPitch / 4, box.w,
                                  box.h};
    for (const TriangleRaster& tri : rasterBatch_) {
        tri.Draw(source, scratch, {box.x, box.y}, box);
    }
    SDL_UnlockTexture(c.texture);
    SDL_UnlockTexture(scratchTexture);
    const SDL_Rect from{0, 0, box.w, box.h};
    SDL_RenderCopy(renderer_, scratchTexture, &from, &box);
    return true;
}

uint8_t Renderer::Variant(SDL_Color c, SDL_BlendMode mode) {
    return static_cast<uint8_t>(((c.r & c.g & c.b) != 255 ? 1 : 0) | (c.a != 255 ? 2 : 0) |
                                (mode == SDL_BLENDMODE_BLEND ? 4 : 0));
}

Renderer::Scratch* Renderer::ScratchFor(SDL_Texture* target, uint8_t variant, int width,
                                        int height) {
    Scratch* s = nullptr;
    for (Scratch& k : scratch_) {
        if (k.target == target && k.variant == variant) {
            s = &k;
        }
    }
    if (s == nullptr) {
        scratch_.push_back({target, variant});
        s = &scratch_.back();
    }
    if (width > s->width || height > s->height) {
        // Grown in steps, so that a steady frame never makes it again.
        const int w = std::max(s->width, (width + 63) / 64 * 64);
        const int h = std::max(s->height, (height + 63) / 64 * 64);
        SDL_Texture* grown = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, w, h);
        if (grown == nullptr) {
            return nullptr;
        }
        SDL_SetTextureBlendMode(grown,
                                (variant & 4) != 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        if (s->texture != nullptr) {
            SDL_DestroyTexture(s->texture);
        }
        s->texture = grown;
        s->width = w;
        s->height = h;
    }
    return s;
}

bool Renderer::LockSource(SDL_Texture* texture, LinearStretch::Source& out) {
    Uint32 format = 0;
    int access = 0;
    int w = 0, h = 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        return false;
    }
    // SDL's software renderer hands out the streaming texture's own pixels on lock.
    out = {static_cast<const uint32_t*>(pixels), pitch / 4, w, h};
    return true;
}

SDL_Rect Renderer::Visible(const SDL_Rect& r) const {
    SDL_Rect target{0, 0, outputWidth_, outputHeight_};
    if (executingTarget_ != nullptr) {
        SDL_QueryTexture(executingTarget_, nullptr, nullptr, &target.w, &target.h);
    }
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &target, &out)) {
        return {0, 0, 0, 0};
    }
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&out, &clip, &out)) {
            return {0, 0, 0, 0};
        }
    }
    return out;
}

void Renderer::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color c,
                    SDL_BlendMode mode) {
    const uint8_t variant = Variant(c, mode);
    const auto [home, fresh] = homes_.try_emplace(texture, Home{executingTarget_, variant});
    LinearStretch::Source pixels{};
    if (!fresh && (home->second.target != executingTarget_ || home->second.variant != variant)) {
        const SDL_Rect shown = Visible(dst);
        if (shown.w <= 0 || shown.h <= 0) {
            return;
        }
        if (LockSource(texture, pixels)) {
            Scratch* scratch = ScratchFor(executingTarget_, variant, shown.w, shown.h);
            void* out = nullptr;
            int pitch = 0;
            if (scratch == nullptr ||
                SDL_LockTexture(scratch->texture, nullptr, &out, &pitch) != 0) {
                SDL_UnlockTexture(texture);
            } else {
                const uint32_t* from =
                    pixels.pixels + static_cast<ptrdiff_t>(src.y + shown.y - dst.y) * pixels.pitch +
                    (src.x + shown.x - dst.x);
                for (int y = 0; y < shown.h; ++y) {
                    std::memcpy(static_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y) * pitch,
                                from + static_cast<ptrdiff_t>(y) * pixels.pitch,
                                4 * static_cast<size_t>(shown.w));
                }
                ShowScratch(*scratch, texture, c, shown);
                return;
            }
        }
        // Pixels out of reach (render textures): drawn by SDL, mapped anew.
        home->second = {executingTarget_, variant};
    }
    SDL_BlendMode was = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &was);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    if (was != mode) {
        SDL_SetTextureBlendMode(texture, mode);
    }
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    if (was != mode) {
        SDL_SetTextureBlendMode(texture, was);
    }
}

bool Renderer::Stretchable(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                           SDL_BlendMode mode) {
    // SDL stretches pictures with linear filtering by the rule reproduced here (nearest texels
    // otherwise, left to it); a copy at its own size is only mirrored.
    Uint32 format = 0;
    int access = 0;
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    return mode == SDL_BLENDMODE_BLEND &&
           SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) == 0 &&
           format == SDL_PIXELFORMAT_ARGB8888 && access == SDL_TEXTUREACCESS_STREAMING &&
           ((src.w == dst.w && src.h == dst.h) ||
            (SDL_GetTextureScaleMode(texture, &scaleMode) == 0 &&
             scaleMode != SDL_ScaleModeNearest)) &&
           src.w <= 65535 && src.h <= 65535 && dst.w <= 65535 && dst.h <= 65535;
}

bool Renderer::DrawStretched(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                             SDL_Color c, SDL_BlendMode mode, SDL_RendererFlip flip) {
    const SDL_Rect shown = Visible(dst);
    if (shown.w <= 0 || shown.h <= 0) {
        return true;
    }
    LinearStretch::Source pixels{};
    if (!LockSource(texture, pixels)) {
        return false;
    }
    const uint8_t variant = Variant(c, mode);
    Scratch* scratch = ScratchFor(executingTarget_, variant, shown.w, shown.h);
    void* out = nullptr;
    int pitch = 0;
    if (scratch == nullptr || SDL_LockTexture(scratch->texture, nullptr, &out, &pitch) != 0) {
        SDL_UnlockTexture(texture);
        return false;
    }
    const LinearStretch::Source part{pixels.pixels + static_cast<ptrdiff_t>(src.y) * pixels.pitch +
                                         src.x,
                                     pixels.pitch, src.w, src.h};
    stretch_.Plan(src.w, src.h, dst.w, dst.h);
    stretch_.Run(part, {static_cast<uint32_t*>(out), pitch / 4}, shown.x - dst.x, shown.y - dst.y,
                 shown.w, shown.h, (flip & SDL_FLIP_HORIZONTAL) != 0,
                 (flip & SDL_FLIP_VERTICAL) != 0);
    ShowScratch(*scratch, texture, c, shown);
    return true;
}

void Renderer::ShowScratch(const Scratch& scratch, SDL_Texture* source, SDL_Color c,
                           const SDL_Rect& shown) {
    SDL_UnlockTexture(scratch.texture);
    SDL_UnlockTexture(source);
    SDL_SetTextureAlphaMod(scratch.texture, c.a);
    SDL_SetTextureColorMod(scratch.texture, c.r, c.g, c.b);
    const SDL_Rect part{0, 0, shown.w, shown.h};
    SDL_RenderCopy(renderer_, scratch.texture, &part, &shown);
}

void Renderer::DrawRect(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color c,
                        SDL_RendererFlip flip) {
    if (texture == nullptr) {
        if (c.a != 255 && executingTarget_ == nullptr && surface_ != nullptr &&
            surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
            // A translucent fill of the headless canvas (a dimmer over a whole screen) is laid
            // over its pixels here: SDL's own rule, several times faster.
            const SDL_Rect shown = Visible(dst);
            if (shown.w > 0 && shown.h > 0) {
                SDL_RenderFlush(renderer_);
                const int pitch = surface_->pitch / 4;
                BlendFill(static_cast<uint32_t*>(surface_->pixels) +
                              static_cast<ptrdiff_t>(shown.y) * pitch + shown.x,
                          pitch, shown.w, shown.h, c.r, c.g, c.b, c.a);
            }
            return;
        }
        // Opaque fills overwrite; blending them would give the same pixels, only slower.
        SDL_SetRenderDrawBlendMode(renderer_,
                                   c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &dst);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    if (src.w == dst.w && src.h == dst.h && flip == SDL_FLIP_NONE) {
        // A picture without transparent pixels drawn opaque is copied: SDL's blend copies such
        // pixels as they are, tinted or not, so the pixels are the same, only faster.
        const Texture* picture = Texture::Of(texture);
        if (c.a == 255 && picture != nullptr && picture->opaque() && mode == SDL_BLENDMODE_BLEND) {
            mode = SDL_BLENDMODE_NONE;
        }
        Copy(texture, src, dst, c, mode);
        return;
    }
    // Pictures whose pixels can be read are stretched where they show: nothing is made for a
    // size seen once or for the sizes an animation passes through. A copy scaled once and kept
    // at its size is made for what stays at one size (drawn at it frame after frame, or, large
    // ones, again in a later frame), and for render textures, whose pixels are out of reach.
    const bool stretchable = Stretchable(texture, src, dst, mode);
    const bool large = int64_t{dst.w} * dst.h >= kLargeStretchArea;
    if (Scaled* scaled = ScaledCopy(texture, src, dst.w, dst.h, flip,
                                    stretchable && !large ? kSteadyFrames : 1, stretchable)) {
        // An opaque picture drawn opaque onto the canvas replaces what is under it: copied
        // without blending (the canvas's own alpha is never shown).
        const bool replace = scaled->opaque && c.a == 255 && executingTarget_ == nullptr &&
                             mode == SDL_BLENDMODE_BLEND;
        if (scaled->stretched) {
            Copy(scaled->texture, {0, 0, dst.w, dst.h}, dst, c,
                 replace ? SDL_BLENDMODE_NONE : mode);
            return;
        }
        SDL_SetTextureAlphaMod(scaled->texture, c.a);
        SDL_SetTextureColorMod(scaled->texture, c.r, c.g, c.b);
        SDL_SetTextureBlendMode(scaled->texture, replace ? SDL_BLENDMODE_NONE : mode);
        SDL_RenderCopy(renderer_, scaled->texture, nullptr, &dst);
        return;
    }
    if (stretchable && DrawStretched(texture, src, dst, c, mode, flip)) {
        return;
    }
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    if (flip != SDL_FLIP_NONE) {
        SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0.0, nullptr, flip);
        return;
    }
    SDL_RenderCopy(renderer_, texture, &src, &dst);
}

Renderer::DrawnTarget* Renderer::FindTarget(SDL_Texture* texture) {
    for (DrawnTarget& t : targets_) {
        if (t.texture == texture) {
            return &t;
        }
    }
    return nullptr;
}

Renderer::Scaled* Renderer::ScaledCopy(SDL_Texture* texture, const SDL_Rect& src, int width,
                                       int height, SDL_RendererFlip flip, int framesInARow,
                                       bool readable) {
    Scaled* entry = nullptr;
    for (Scaled& c : scaled_) {
        if (c.source == texture && c.width == width && c.height == height &&
            c.sourceRect.x == src.x && c.sourceRect.y == src.y && c.sourceRect.w == src.w &&
            c.sourceRect.h == src.h && c.flip == flip) {
            entry = &c;
            break;
        }
    }
    if (entry == nullptr) {
        // The first time at this size: stretched as it is drawn. A size that is drawn again in a
        // later frame is a size that stays (not a size of a running animation): scaled once.
        scaled_.push_back({texture, src, width, height, nullptr, framesDrawn_});
        scaled_.back().flip = flip;
        scaled_.back().inARow = 1;
        return nullptr;
    }
    if (entry->texture == nullptr) {
        if (entry->lastUsed == framesDrawn_) {
            return nullptr;
        }
        entry->inARow = entry->lastUsed == framesDrawn_ - 1 ? entry->inARow + 1 : 1;
        entry->lastUsed = framesDrawn_;
        if (entry->inARow < framesInARow) {
            return nullptr;
        }
    }
    entry->lastUsed = framesDrawn_;
    const DrawnTarget* drawnInto = FindTarget(texture);
    if (entry->texture == nullptr || (drawnInto != nullptr && drawnInto->serial > entry->made)) {
        // A render texture drawn again only in parts, whose copy shows what it held before this
        // frame: only those parts are scaled again.
        const std::vector<SDL_Rect>* parts = nullptr;
        if (entry->texture != nullptr && drawnInto != nullptr && pass_ != nullptr &&
            entry->made > drawnInto->before && flip == SDL_FLIP_NONE) {
            for (int i = 0; i < frameGridsUsed_; ++i) {
                const Grid& g = frameGrids_[static_cast<size_t>(i)];
                if (g.target == texture && g.resolved) {
                    parts = &g.dirty;
                }
            }
        }
        if (!(readable ? Restretch(*entry) : Rescale(*entry, parts))) {
            return nullptr;
        }
        if (drawnInto != nullptr) {
            entry->opaque = drawnInto->opaque;
        }
    }
    return entry;
}

bool Renderer::Restretch(Scaled& entry) {
    // A kept copy of at least this size from those let go, else a new one a little larger, so
    // that copies let go serve the sizes that come after them. One with more than four times the
    // room needed is left for larger pictures: a small copy in it would hold memory that the
    // budget of kept copies does not count.
    SDL_Texture* made = nullptr;
    const int width = (entry.width + 31) / 32 * 32;
    const int height = (entry.height + 31) / 32 * 32;
    size_t best = pool_.size();
    for (size_t i = 0; i < pool_.size(); ++i) {
        const Pooled& p = pool_[i];
        if (p.width >= entry.width && p.height >= entry.height &&
            int64_t{p.width} * p.height <= int64_t{4} * width * height &&
            (best == pool_.size() ||
             int64_t{p.width} * p.height < int64_t{pool_[best].width} * pool_[best].height)) {
            best = i;
        }
    }
    if (best < pool_.size()) {
        made = pool_[best].texture;
        poolBytes_ -= int64_t{4} * pool_[best].width * pool_[best].height;
        pool_[best] = pool_.back();
        pool_.pop_back();
    } else {
        made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
        if (made == nullptr) {
            return false;
        }
    }
    LinearStretch::Source pixels{};
    void* out = nullptr;
    int pitch = 0;
    if (!LockSource(entry.source, pixels)) {
        Recycle(made);
        return false;
    }
    if (SDL_LockTexture(made, nullptr, &out, &pitch) != 0) {
        SDL_UnlockTexture(entry.source);
        Recycle(made);
        return false;
    }
    const SDL_Rect& src = entry.sourceRect;
    const LinearStretch::Source part{pixels.pixels + static_cast<ptrdiff_t>(src.y) * pixels.pitch +
                                         src.x,
                                     pixels.pitch, src.w, src.h};
    stretch_.Plan(src.w, src.h, entry.width, entry.height);
    stretch_.Run(part, {static_cast<uint32_t*>(out), pitch / 4}, 0, 0, entry.width, entry.height,
                 (entry.flip & SDL_FLIP_HORIZONTAL) != 0, (entry.flip & SDL_FLIP_VERTICAL) != 0);
    bool opaque = true;
    for (int y = 0; y < entry.height && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(out) + y * pitch);
        for (int x = 0; x < entry.width && opaque; ++x) {
            opaque = (row[x] >> 24) == 255;
        }
    }
    SDL_UnlockTexture(made);
    SDL_UnlockTexture(entry.source);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(entry.source, &mode);
    SDL_SetTextureBlendMode(made, mode);
    entry.texture = made;
    entry.stretched = true;
    entry.opaque = opaque;
    entry.made = ++drawSerial_;
    return true;
}

void Renderer::Recycle(SDL_Texture* copy) {
    int w = 0, h = 0;
    SDL_QueryTexture(copy, nullptr, nullptr, &w, &h);
    if (poolBytes_ + int64_t{4} * w * h <= kPoolBudgetBytes) {
        pool_.push_back({copy, w, h});
        poolBytes_ += int64_t{4} * w * h;
        return;
    }
    homes_.erase(copy);
    SDL_DestroyTexture(copy);
}

void Renderer::LetGo(Scaled& entry) {
    if (entry.texture == nullptr) {
        return;
    }
    if (entry.stretched) {
        Recycle(entry.texture);
    } else {
        SDL_DestroyTexture(entry.texture);
    }
    entry.texture = nullptr;
}

bool Renderer::Rescale(Scaled& entry, const std::vector<SDL_Rect>* parts) {
    const bool fresh = entry.texture == nullptr;
    if (fresh) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, entry.width, entry.height);
        if (entry.texture == nullptr) {
            return false;
        }
    }
    // Made the way SDL stretches a picture for one draw (linear filtering into a surface of the
    // drawn size, then a blended copy), so the pixels come out the same.
    SDL_Texture* texture = entry.source;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    Uint8 a = 255, r = 255, g = 255, b = 255;
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetRenderTarget(renderer_, entry.texture);
    if (parts == nullptr) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopyEx(renderer_, texture, &entry.sourceRect, nullptr, 0.0, nullptr, entry.flip);
    } else {
        // Each changed part of the source, mapped onto the copy and two pixels wider for the
        // filtering; the copy is scaled as a whole, clipped to it.
        const float sx = static_cast<float>(entry.width) / static_cast<float>(entry.sourceRect.w);
        const float sy = static_cast<float>(entry.height) / static_cast<float>(entry.sourceRect.h);
        const SDL_Rect whole{0, 0, entry.width, entry.height};
        for (const SDL_Rect& d : *parts) {
            const SDL_Rect mapped{static_cast<int>(std::floor((d.x - entry.sourceRect.x) * sx)) - 2,
                                  static_cast<int>(std::floor((d.y - entry.sourceRect.y) * sy)) - 2,
                                  static_cast<int>(std::ceil(d.w * sx)) + 5,
                                  static_cast<int>(std::ceil(d.h * sy)) + 5};
            SDL_Rect clip;
            if (SDL_IntersectRect(&mapped, &whole, &clip)) {
                SDL_RenderSetClipRect(renderer_, &clip);
                SDL_RenderCopy(renderer_, texture, &entry.sourceRect, nullptr);
            }
        }
    }
    if (fresh && FindTarget(texture) == nullptr) {
        // Read once: a picture without any transparent pixel is copied without blending.
        if (opaqueScratch_.size() < static_cast<size_t>(entry.width) * entry.height) {
            opaqueScratch_.resize(static_cast<size_t>(entry.width) * entry.height);
        }
        entry.opaque =
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                 opaqueScratch_.data(), entry.width * 4) == 0 &&
            std::all_of(opaqueScratch_.begin(),
                        opaqueScratch_.begin() + static_cast<ptrdiff_t>(entry.width) * entry.height,
                        [](uint32_t p) { return (p >> 24) == 255; });
    }
    ApplyTarget(executingTarget_);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureBlendMode(entry.texture, mode);
    entry.made = ++drawSerial_;
    return true;
}

void Renderer::DropScaled(SDL_Texture* source) {
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i].texture == source) {
            targets_[i] = targets_.back();
            targets_.pop_back();
            break;
        }
    }
    for (size_t i = 0; i < scaled_.size();) {
        if (scaled_[i].source == source || scaled_[i].texture == source) {
            LetGo(scaled_[i]);
            scaled_[i] = scaled_.back();
            scaled_.pop_back();
        } else {
            ++i;
        }
    }
}

void Renderer::TrimScaled() {
    int64_t bytes = 0;
    for (size_t i = 0; i < scaled_.size();) {
        if (framesDrawn_ - scaled_[i].lastUsed > kScaledKeepFrames) {
            LetGo(scaled_[i]);
            scaled_[i] = scaled_.back();
            scaled_.pop_back();
        } else {
            if (scaled_[i].texture != nullptr) {
                bytes += int64_t{4} * scaled_[i].width * scaled_[i].height;
            }
            ++i;
        }
    }
    while (bytes > kScaledBudgetBytes) {
        // The least recently drawn copy not drawn by the last frame.
        Scaled* oldest = nullptr;
        for (Scaled& c : scaled_) {
            if (c.texture != nullptr && c.lastUsed < framesDrawn_ - 1 &&
                (oldest == nullptr || c.lastUsed < oldest->lastUsed)) {
                oldest = &c;
            }
        }
        if (oldest == nullptr) {
            break;
        }
        bytes -= int64_t{4} * oldest->width * oldest->height;
        LetGo(*oldest);
        *oldest = scaled_.back();
        scaled_.pop_back();
    }
}

SDL_Surface* Renderer::ReadCanvas() {
    Flush();
    ApplyTarget(nullptr);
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
