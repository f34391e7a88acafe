// Rich text in a rectangle. Tags: <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> (white, red,
// black, yellow, green, blue, orange, grey, ...) up to </color>; <size=N> up to </size>;
// <sprite=N> draws inline sprite N (0: sons, 1: coins in the game's texts); <b>, <i> and their
// ends are accepted and ignored; anything else is shown as written.
//
// Lines wrap at spaces, and between any two CJK characters (Chinese and Japanese have no
// spaces), keeping closing punctuation off the start of a line; a word longer than the line is
// cut. With bestFit the font size shrinks (down to minSize) until the text fits.
//
// A text is laid out again only when its string, size, rectangle, language or alignment
// changed; an unchanged text costs its quads and nothing else per frame.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    bool bestFit = false;
    int minSize = 10;
    float lineSpacing = 1.0f;
    // Sprites for <sprite=N>; empty uses the default set.
    std::vector<std::shared_ptr<Sprite>> sprites;

    Text() = default;
    Text(const Text& other);

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);

    // Lays out now if anything changed (drawing does this too).
    void Refresh();
    // The size the glyphs were laid out at (after shrink-to-fit).
    int resolvedSize();
    // Laid-out lines and their extent.
    int lineCount();
    Vec2 preferredSize();
    // True when the laid-out text does not fit the rectangle (too many lines, or a line wider
    // than the rectangle even after shrinking).
    bool IsOverflowing();
    // Layouts computed so far (tests check that an unchanged text is not laid out again).
    int layoutCount() const { return layoutCount_; }

    void Populate(UiMesh& mesh) override;

    // Sprites for <sprite=N> in texts that have none of their own.
    static void SetDefaultSprites(std::vector<std::shared_ptr<Sprite>> sprites);
    // Colour names of <color=name>; false for an unknown one.
    static bool ColorByName(std::string_view name, Color& out);

private:
    struct Item {
        uint32_t cp = 0;
        int sprite = -1;
        Color color;
        bool hasColor = false;
        float sizeScale = 1.0f;
        int size = 0; // an explicit <size>, 0 for the text's size
    };
    struct Quad {
        Rect local;
        Vec2 uv0, uv1;
        Color color;
        bool hasColor = false;
        int sprite = -1;
    };
    struct Line {
        size_t first = 0, last = 0; // items [first, last)
        float width = 0;
    };

    void Parse();
    bool LayoutAt(int size, const Rect& r, bool commit);
    const Sprite* SpriteAt(int index) const;
    float Advance(const Item& item, int size, FontFace cjk) const;

    std::string text_;
    std::vector<Item> items_;
    std::vector<Quad> quads_;
    std::vector<Line> lines_;
    std::vector<float> advances_;
    bool parsed_ = false;
    bool dirty_ = true;
    Vec2 laidSize_{-1, -1};
    int laidFontSize_ = -1;
    TextAnchor laidAlignment_ = TextAnchor::UpperLeft;
    FontFace laidFace_ = FontFace::Count;
    uint32_t laidGeneration_ = 0;
    bool laidWrap_ = true;
    bool laidBestFit_ = false;
    int resolved_ = 0;
    bool overflow_ = false;
    Vec2 preferred_{};
    int layoutCount_ = 0;
};

} // namespace engine
