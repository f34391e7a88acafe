// The renderer seam: one SDL_Renderer behind either a desktop window or, headless, a software
// renderer drawing into a memory surface. Everything is drawn as triangles into the 720 x 1280
// reference canvas; in a window the canvas is letterboxed to the window's size.
//
// A frame is recorded from BeginFrame on and drawn when it is flushed (Present, ReadCanvas,
// Flush, or the next BeginFrame). A frame that records exactly what the previous one drew is not
// drawn again: the output still shows it. On the software renderer the recorded triangles that
// form upright rectangles are drawn as rectangle fills and copies: opaque fills without blending,
// pictures drawn at another size than their own scaled once and kept at that size, and whatever
// a later opaque rectangle hides entirely not drawn at all. There, a frame that differs from the
// last one only in part is drawn only where it differs: the output is cut into tiles, each tile
// keeps a hash of what was drawn over it, and the frame is drawn again clipped to the tiles whose
// hash changed (a follower walking redraws the strip of road it walks on, not the town).
#pragma once

#include "engine/base/Math.h"
#include "engine/render/LinearStretch.h"
#include "engine/render/TriangleRaster.h"

#include <SDL_rect.h>
#include <SDL_render.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

struct SDL_Window;
struct SDL_Surface;

namespace engine {

class Texture;

class Renderer {
public:
    static constexpr int CanvasWidth = 720;
    static constexpr int CanvasHeight = 1280;

    // A software renderer on a surface of the canvas size (or the size given); needs no
    // display and no SDL video subsystem. Returns nullptr (logged) on failure.
    static std::unique_ptr<Renderer> CreateHeadless(int width = CanvasWidth,
                                                    int height = CanvasHeight);
    // A resizable portrait window of the given size with a vsynced renderer (software when
    // no accelerated one exists). Initialises the SDL video subsystem.
    static std::unique_ptr<Renderer> CreateWindow(const char* title, int width, int height);

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // The renderer that textures are created for: the last one created and still alive.
    static Renderer* Current();

    SDL_Renderer* sdl() const { return renderer_; }
    // Distinguishes renderers over the run (a texture belongs to the one it was made for).
    uint64_t serial() const { return serial_; }
    SDL_Window* window() const { return window_; }
    bool headless() const { return window_ == nullptr; }
    // SDL's software renderer draws (headless, or a window without an accelerated renderer).
    bool software() const { return software_; }

    // Output size in pixels and where the canvas sits in it (letterbox).
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    float canvasScale() const { return scale_; }
    Vec2 canvasOffset() const { return offset_; }
    // Window (event) coordinates to canvas coordinates (x right, y down, 0..720 x 0..1280).
    Vec2 WindowToCanvas(Vec2 windowPoint) const;

    // Starts recording a frame (drawing any frame still pending first): re-reads the output
    // size, clears everything to black and the canvas to `canvasColor`.
    void BeginFrame(Color canvasColor = Color::Black());
    // Draws the frame and shows it; a frame that is the picture already shown is neither drawn
    // nor presented again (a window keeps showing it).
    void Present();
    // Draws what was recorded since BeginFrame, unless it is the picture the output already
    // holds. Reading pixels with SDL directly needs this first.
    void Flush();
    // Forgets what the output and the render textures show (a resized or exposed window, lost
    // render targets): the next frame is drawn and presented in full.
    void Invalidate();
    // Frames drawn, frames found unchanged (not drawn) and, of the drawn ones, frames drawn only
    // where they changed, since the renderer was made.
    int64_t framesDrawn() const { return framesDrawn_; }
    int64_t framesSkipped() const { return framesSkipped_; }
    int64_t framesPartial() const { return framesPartial_; }
    // Output pixels drawn again by the last drawn frame (all of them when drawn in full).
    int64_t lastPixelsDrawn() const { return lastPixelsDrawn_; }
    // A texture's pixels changed in place: scaled copies made of it are dropped and the next
    // frame is drawn. The text atlas calls it.
    static void TextureChanged(SDL_Texture* texture);
    // A texture is about to be destroyed: the same, and a frame still pending drops its draws
    // of it (and into it). Texture and the text atlas call it.
    static void TextureDestroyed(SDL_Texture* texture);

    // The last frame as recorded, for benchmarks that replay it through SDL directly.
    struct Command {
        enum class Kind : uint8_t { Target, Clear, ClearOutput, Geometry };
        Kind kind = Kind::Geometry;
        SDL_Texture* texture = nullptr; // the target (Target) or the geometry's texture
        SDL_Color color{};              // Clear (the canvas), ClearOutput (all of the output)
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
        bool operator==(const Command& o) const {
            return kind == o.kind && texture == o.texture && color.r == o.color.r &&
                   color.g == o.color.g && color.b == o.color.b && color.a == o.color.a &&
                   firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
                   firstIndex == o.firstIndex && indexCount == o.indexCount;
        }
    };
    std::span<const Command> lastFrameCommands() const { return drawn_.commands; }
    std::span<const SDL_Vertex> lastFrameVertices() const { return drawn_.vertices; }
    std::span<const int> lastFrameIndices() const { return drawn_.indices; }
    // Applies what a Target command means (the canvas clips to the letterbox).
    void ApplyTarget(SDL_Texture* target);
    // Fills the current target as a Clear command does.
    void ApplyClear(SDL_Color color);

    // Draw target: a render texture, or nullptr for the canvas. The canvas target clips to
    // the letterbox.
    void SetTarget(Texture* target);
    void Clear(Color color);
    // Triangles; vertex positions are pixels of the current target (for the canvas: output
    // pixels; see CanvasToOutput).
    void DrawGeometry(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                      std::span<const int> indices);
    // Canvas pixels to output pixels (identity when headless at canvas size).
    Affine2D CanvasToOutput() const;

    // Reads the canvas back and writes it as PNG; false (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& file);
    // Reads the canvas into a new RGBA32 surface the caller frees with SDL_FreeSurface.
    SDL_Surface* ReadCanvas();

private:
    struct Recording {
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear() {
            commands.clear();
            vertices.clear();
            indices.clear();
        }
        bool operator==(const Recording& o) const;
    };
    // A picture scaled once to the size it is drawn at (software renderer).
    struct Scaled {
        SDL_Texture* source = nullptr;
        SDL_Rect sourceRect{};
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
        int64_t made = -1;   // drawSerial_ when it was scaled
        bool opaque = false; // every pixel has full alpha
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        int inARow = 0; // drawn frames in a row it was drawn in before it was made
        // Stretched here into a streaming texture (possibly larger than the copy, which is its
        // top-left part), not scaled by SDL into a render texture.
        bool stretched = false;
    };
    // Streaming textures of stretched copies let go, kept (within a budget) for later copies
    // that fit in them, so that a picture drawn at a new size allocates nothing.
    struct Pooled {
        SDL_Texture* texture;
        int width;
        int height;
    };
    std::vector<Pooled> pool_;
    int64_t poolBytes_ = 0;
    // A render texture drawn into: the drawn frame, and whether it was cleared opaque then.
    struct DrawnTarget {
        SDL_Texture* texture = nullptr;
        int64_t frame = -1;
        int64_t serial = -1; // drawSerial_ when last drawn into
        int64_t before = -1; // serial as it was before the frame that drew into it last
        bool opaque = false;
    };
    // An opaque upright rectangle of the frame (software renderer), in target pixels.
    struct Occluder {
        int command;
        int quad; // first index of the quad in the command's indices
        SDL_Rect rect;
    };

    Renderer() = default;
    void UpdateLayout();
    // Draws frame_: in full, or (partial) each of parts_ in turn, clipped to it.
    void Execute(bool partial);
    void ExecutePass();
    // A grid of tiles over one draw target (the output, or a render texture), with a hash per
    // tile of what the frame draws there.
    struct Grid {
        SDL_Texture* target = nullptr; // nullptr: the output
        int width = 0;
        int height = 0;
        int tilesX = 0;
        int tilesY = 0;
        std::vector<uint64_t> hashes;
        std::vector<uint8_t> forced; // tiles whose picture changed under the same draws
        std::vector<SDL_Rect> dirty; // what to draw again, in target pixels
        bool resolved = false;
    };
    // A quad drawn into grid `into` that shows the picture of grid `from`.
    struct Sample {
        int into;
        int from;
        int command;
        int quad;
    };
    // A part of a target drawn again.
    struct Part {
        SDL_Texture* target;
        SDL_Rect rect;
    };
    // Tiles of every target `r` draws into, and the quads that show one target in another;
    // false when the frame shows a render texture before drawing into it.
    // Also notes each draw's bounds in commandBounds_.
    bool HashTiles(const Recording& r, std::vector<Grid>& grids, int& used,
                   std::vector<Sample>& samples);
    // The parts of frame_ that differ from drawn_, sources before what shows them; false when
    // the frame must be drawn in full.
    bool PlanParts();
    // The runs of changed tiles of `now` against `before`, as rectangles into now.dirty; false
    // when too much of it changed to be worth drawing in parts.
    static bool DirtyRects(Grid& now, const Grid& before);
    // Whether `bounds` (target pixels) meets the part being drawn (always, when drawing in full).
    bool InPass(const SDL_Rect& bounds) const;
    void ExecuteGeometry(int commandIndex);
    // Triangles of a command that form no upright rectangle (`count` of its indices from `from`):
    // on the software renderer drawn here with SDL's own rule where the texture allows it, the rest
    // (and the pairs SDL takes for rectangles) by SDL, in their order.
    void DrawTriangles(int commandIndex, int from, int count);
    // Whether DrawTriangles can draw the command's triangles itself (its texture's pixels are
    // reachable, its blend mode and texture coordinates are ones SDL's triangle path takes).
    bool RasterSourceFor(int commandIndex);
    // Draws the triangles gathered in rasterBatch_: the part of the target they cover is read
    // back, drawn into and copied back unblended. False (nothing drawn) when that fails.
    bool FlushRaster(int commandIndex);
    // FlushRaster, and SDL draws the gathered triangles when it could not.
    void FlushRasterOrSubmit(int commandIndex);
    void FindOccluders();
    bool ClearIsRedundant(int commandIndex) const;
    bool Hidden(int commandIndex, int quadIndex, const SDL_Rect& bounds) const;
    void DrawRect(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color c,
                  SDL_RendererFlip flip);
    // Copies `src` of a texture to `dst` (the same size) in colour `c` and blend mode `mode`.
    // SDL keeps one blit mapping per texture, made anew (allocating) whenever the texture is
    // drawn into another target or its modulation flags change (white and a colour, opaque and
    // translucent, blended and copied): a texture keeps the target and flags it was first drawn
    // with, and a draw that differs goes through a scratch texture of that target and flags,
    // which SDL blends with the same blitter, so the pixels are the same.
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color c,
              SDL_BlendMode mode);
    // A picture stretched (and mirrored) to `dst` by SDL's own bilinear rule, only where it shows,
    // into a scratch texture blended onto the target as SDL blends its stretched copy. False when
    // the texture's pixels cannot be read or SDL would stretch it otherwise (nearest texels).
    static bool Stretchable(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                            SDL_BlendMode mode);
    bool DrawStretched(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color c,
                       SDL_BlendMode mode, SDL_RendererFlip flip);
    // `r` within the current target and its clip rectangle.
    SDL_Rect Visible(const SDL_Rect& r) const;
    // The kept copy of a picture scaled to width x height (made now when it was drawn at that size
    // in `framesInARow` drawn frames in a row, counting this one, or, for 1, in any earlier
    // frame); nullptr when there is none yet.
    Scaled* ScaledCopy(SDL_Texture* texture, const SDL_Rect& src, int width, int height,
                       SDL_RendererFlip flip, int framesInARow, bool readable);
    // Stretches a readable picture into its kept copy (a streaming texture, from those let go
    // when one is large enough) by SDL's rule.
    bool Restretch(Scaled& entry);
    // A kept copy no longer needed: a stretched one is kept for later copies (within a budget),
    // others are destroyed.
    void LetGo(Scaled& entry);
    void Recycle(SDL_Texture* copy);
    // Scales the copy again from its source: all of it, or only where `parts` (source pixels)
    // say the source changed.
    bool Rescale(Scaled& entry, const std::vector<SDL_Rect>* parts = nullptr);
    DrawnTarget* FindTarget(SDL_Texture* texture);
    void DropScaled(SDL_Texture* source);
    void TrimScaled();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // headless target
    int outputWidth_ = CanvasWidth;
    int outputHeight_ = CanvasHeight;
    float scale_ = 1.0f;
    Vec2 offset_{};
    uint64_t serial_ = 0;
    bool software_ = false;

    bool recording_ = false;
    bool valid_ = false; // the output holds drawn_
    Recording frame_;    // being recorded
    Recording drawn_;    // what the output shows
    int64_t framesDrawn_ = 0;
    int64_t framesSkipped_ = 0;
    int64_t framesPartial_ = 0;
    int64_t lastPixelsDrawn_ = 0;
    // Tiles (software renderer): those of drawn_, those of the frame being drawn, the quads of
    // the frame that show render textures, and the parts drawn again.
    static constexpr int kTile = 32;
    std::vector<Grid> grids_;
    std::vector<Grid> frameGrids_;
    int gridsUsed_ = 0;
    int frameGridsUsed_ = 0;
    bool gridsValid_ = false;
    std::vector<Sample> samples_;
    std::vector<Part> parts_;
    std::vector<SDL_Rect> commandBounds_; // per command of the frame being drawn
    const Part* pass_ = nullptr;          // the part being drawn, null when drawing in full
    // Counts draws into render textures and scalings, to tell whether a scaled copy of a render
    // texture is older than what was last drawn into it.
    int64_t drawSerial_ = 0;
    bool presentPending_ = false;
    std::vector<Scaled> scaled_;
    std::vector<DrawnTarget> targets_;
    std::vector<uint32_t> opaqueScratch_;
    std::vector<Occluder> occluders_;
    std::vector<int> segments_; // per command of the frame being drawn
    SDL_Texture* executingTarget_ = nullptr;
    // Triangles drawn by the processor (software renderer): the command whose texture was last
    // looked at and whether it can be, the triangles gathered to be drawn together (and the
    // offsets of their indices, should SDL have to draw them after all), the box they cover, and
    // per target a streaming texture that carries the covered pixels back to it (one each: SDL
    // maps a surface to its blit destination anew, allocating, whenever the destination changes).
    // A scratch texture serves one target with one set of modulation flags (Variant), so that
    // SDL's mapping of it never changes in a steady frame.
    struct Scratch {
        SDL_Texture* target = nullptr; // nullptr: the output
        uint8_t variant = 0;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // SDL's modulation flags for a draw: blended, colour modulated, alpha modulated.
    static uint8_t Variant(SDL_Color c, SDL_BlendMode mode);
    Scratch* ScratchFor(SDL_Texture* target, uint8_t variant, int width, int height);
    // Unlocks a scratch filled from a locked source and draws its top-left part where it shows.
    void ShowScratch(const Scratch& scratch, SDL_Texture* source, SDL_Color c,
                     const SDL_Rect& shown);
    // Pixels of a streaming ARGB8888 texture (every picture on the software renderer, and the
    // text atlas), locked; false for other textures.
    static bool LockSource(SDL_Texture* texture, LinearStretch::Source& out);
    int rasterCommand_ = -1;
    bool rasterSource_ = false;
    std::vector<TriangleRaster> rasterBatch_;
    std::vector<int> rasterBatchIndices_;
    SDL_Rect rasterBox_{0, 0, 0, 0};
    int64_t rasterArea_ = 0;
    std::vector<Scratch> scratch_;
    // Per texture drawn by Copy: the target and variant SDL has it mapped for.
    struct Home {
        SDL_Texture* target;
        uint8_t variant;
    };
    std::unordered_map<SDL_Texture*, Home> homes_;
    LinearStretch stretch_;
};

} // namespace engine
