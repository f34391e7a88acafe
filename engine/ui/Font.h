// The text layer's faces and glyph cache. Four shipped faces (assets/fonts/): Latin and Cyrillic,
// Simplified Chinese, Traditional Chinese and Japanese. SDL_ttf has no fallback of its own, so
// the face is picked per character: Latin-script characters from the Latin face, CJK characters
// from the face of the current language (Chinese: SC, ChineseTran: TC, Japanese: JP, others: SC),
// and any face that has the glyph when the first choice lacks it.
//
// Glyphs are rasterised once per face, pixel size and character into one atlas texture; when the
// atlas is full it is cleared and its generation changes, which makes texts lay out again.
#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontFace : uint8_t { Latin, SC, TC, JP, Count };

struct GlyphInfo {
    Rect atlasRect; // pixels of the atlas (x, y top-left); empty for blank glyphs
    float advance = 0;
    float cellWidth = 0;
    float cellHeight = 0;
    float ascent = 0; // of the face at this size: the cell's top is this far above the baseline
    bool valid = false;
};

class FontLibrary {
public:
    // Where the faces are read from (default: the assets folder's fonts/).
    static void SetFontDir(std::filesystem::path dir);
    // Which CJK face serves CJK characters for a language name ("Chinese", ...).
    static FontFace CjkFaceFor(std::string_view language);
    static bool IsCjk(uint32_t codepoint);
    // The face that draws `codepoint` for a text whose CJK face is `cjk`.
    static FontFace FaceFor(uint32_t codepoint, FontFace cjk);
    static bool HasGlyph(FontFace face, uint32_t codepoint);
    // The open face at a pixel size (cached), or nullptr when its file is missing.
    static TTF_Font* Font(FontFace face, int pixelSize);
    // Line metrics of the Latin face at a size (the reference every line uses).
    static float LineSkip(int pixelSize);
    static float Ascent(int pixelSize);

    // The glyph, rasterised into the atlas on first use.
    static const GlyphInfo& Glyph(FontFace face, int pixelSize, uint32_t codepoint);
    // The atlas texture for the current renderer, uploaded if glyphs were added.
    static SDL_Texture* AtlasTexture();
    static Vec2 AtlasSize();
    // Changes whenever the atlas was cleared (laid-out texts must lay out again).
    static uint32_t AtlasGeneration();
    // Glyphs in the atlas (tests).
    static int GlyphCount();
    // Closes the faces and drops the atlas (end of the run, tests).
    static void Shutdown();
};

// Decodes one UTF-8 character at `i` (advancing it); malformed bytes decode as U+FFFD.
uint32_t DecodeUtf8(std::string_view text, size_t& i);

} // namespace engine
