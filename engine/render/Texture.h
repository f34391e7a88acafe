// Textures: images loaded from PNG or rasterised from SVG at the size the screen needs, and
// render textures that cameras draw into. Created for Renderer::Current(); hold them through
// std::shared_ptr (the asset cache hands out shared textures).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Texture {
public:
    // Loads a PNG (or any format SDL_image reads) or an SVG file. For SVG, `width` and `height`
    // are the raster size in pixels; 0 for one of them keeps the aspect ratio, 0 for both uses
    // the document's own size. With both given and another aspect ratio than the document's,
    // the drawing fits inside the raster (aspect kept) and the rest is transparent. Bitmaps
    // ignore the size. nullptr (logged) on failure.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, int width = 0,
                                             int height = 0);
    // The same from bytes in memory; SVG is recognised by its content.
    static std::shared_ptr<Texture> LoadMemory(std::span<const uint8_t> bytes, int width = 0,
                                               int height = 0);
    // From a surface (any format); the surface stays the caller's.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
    // A texture that cameras can draw into.
    static std::shared_ptr<Texture> CreateRenderTexture(int width, int height);
    // A render texture sized in canvas units whose pixels follow the output's scale: a window
    // smaller than the canvas draws the scene at the size it is shown instead of drawing more
    // pixels and scaling them down, a larger output draws it sharper. FitToOutput makes it again
    // when the scale changes.
    static std::shared_ptr<Texture> CreateCanvasRenderTexture(int canvasWidth, int canvasHeight);
    // For a canvas render texture: makes its pixels again at the current output scale when
    // that changed (what it held is lost; the camera draws it whole again). False otherwise.
    bool FitToOutput();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    SDL_Texture* sdl() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTarget() const { return renderTarget_; }

    // Alpha in [0, 1] at texture coordinates (u right, v up from the bottom, 0..1), sampled
    // bilinearly from a copy kept at load time; 0 outside, and for render textures.
    float SampleAlpha(float u, float v) const;

private:
    Texture() = default;

    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool renderTarget_ = false;
    int canvasWidth_ = 0; // canvas render textures: the size in canvas units, else 0
    int canvasHeight_ = 0;
    uint64_t rendererSerial_ = 0;
    std::vector<uint8_t> alpha_; // row 0 is the top row
};

} // namespace engine
