// The renderer seam: one SDL_Renderer behind either a desktop window or, headless, a software
// renderer drawing into a memory surface. Everything is drawn with SDL_RenderGeometry into the
// 720 x 1280 reference canvas; in a window the canvas is letterboxed to the window's size.
#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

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

    // Output size in pixels and where the canvas sits in it (letterbox).
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    float canvasScale() const { return scale_; }
    Vec2 canvasOffset() const { return offset_; }
    // Window (event) coordinates to canvas coordinates (x right, y down, 0..720 x 0..1280).
    Vec2 WindowToCanvas(Vec2 windowPoint) const;

    // Starts a frame: re-reads the output size, clears everything to black and the canvas to
    // `canvasColor`.
    void BeginFrame(Color canvasColor = Color::Black());
    void Present();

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
    Renderer() = default;
    void UpdateLayout();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // headless target
    int outputWidth_ = CanvasWidth;
    int outputHeight_ = CanvasHeight;
    float scale_ = 1.0f;
    Vec2 offset_{};
    bool onCanvas_ = true;
    uint64_t serial_ = 0;
};

} // namespace engine
