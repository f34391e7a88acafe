// A text placed in the world (damage numbers, labels over figures): one line of UTF-8 drawn
// with a TrueType font, centred on its anchor. The text is rasterised white once per change of
// string, font or size and tinted by `color` when drawn, so a steady text costs one quad.
// The rasteriser is replaceable (SetRasterizer) so the interface's text layer can take over.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class WorldText : public Drawable {
public:
    // Builds a white texture of `text` in the font file at `pixelSize`; nullptr on failure.
    using Rasterizer = std::function<std::shared_ptr<Texture>(
        const std::string& text, const std::string& fontFile, int pixelSize)>;

    Color color = Color::White();
    // World units per text pixel (0.01: 100 pixels per unit, as sprites).
    float characterSize = 0.01f;
    // Fraction of the text's box at the object's position; (0.5, 0.5) centres it.
    Vec2 anchor{0.5f, 0.5f};

    WorldText() = default;
    WorldText(const WorldText& other);

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetFont(std::string fontFile, int pixelSize);
    // The same face at another size (no copy of its file's path).
    void SetPixelSize(int pixelSize);
    const std::string& fontFile() const { return fontFile_; }
    int pixelSize() const { return pixelSize_; }
    // Size of the rasterised text in world units (after the next draw or Refresh).
    Vec2 size() const;
    // Rasterises now if the text changed.
    void Refresh();

    void Draw(DrawList& list) override;

    // Replaces the rasteriser for every world text (empty restores the SDL_ttf one).
    static void SetRasterizer(Rasterizer rasterizer);
    // Closes the fonts the default rasteriser opened (end of the run).
    static void CloseFonts();

private:
    std::string text_;
    std::string fontFile_;
    int pixelSize_ = 32;
    bool dirty_ = true;
    std::shared_ptr<Texture> texture_;
};

} // namespace engine
