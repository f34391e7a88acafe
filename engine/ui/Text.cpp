// Rich-text parsing, line breaking, shrink-to-fit and glyph quads.
#include "engine/ui/Text.h"

#include "engine/i18n/Localization.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// The set shared by texts without sprites of their own. As a function static it is built on first
// use, whatever the order in which globals are initialised.
std::vector<std::shared_ptr<Sprite>>& DefaultSprites() {
    static std::vector<std::shared_ptr<Sprite>> s;
    return s;
}

// Six digits get an opaque alpha: FF8000 becomes 0xFF8000FF. The whole string must be hex digits,
// and out is written only on success.
bool ParseHex(std::string_view h, Color& out) {
    if (h.size() != 6 && h.size() != 8) {
        return false;
    }
    uint32_t v = 0;
    const auto r = std::from_chars(h.data(), h.data() + h.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != h.data() + h.size()) {
        return false;
    }
    out = Color::Hex(h.size() == 6 ? (v << 8) | 0xFF : v);
    return true;
}

// Characters that may not begin a line, and ones that may not end one.
bool NoLineStart(uint32_t cp) {
    // The ASCII marks matter only beside a CJK character or after a sprite, since Latin text
    // breaks only after a space, where this test is not consulted.
    switch (cp) {
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF01:
    case 0xFF1F:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF09:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x300B:
    case 0x3009:
    case 0x30FC:
    case 0x2026:
    case 0xFF5E:
    case ',':
    case '.':
    case '!':
    case '?':
    case ':':
    case ';':
    case ')':
    case 0x3063:
    case 0x30C3:
    case 0x3083:
    case 0x30E3:
    case 0x3087:
    case 0x30E7:
    case 0x3041:
    case 0x3043:
    case 0x3045:
    case 0x3047:
    case 0x3049:
        return true;
    default:
        return false;
    }
}
// Opening brackets: LayoutAt refuses a break after one, so it moves down together with the
// character that follows it.
bool NoLineEnd(uint32_t cp) {
    return cp == 0xFF08 || cp == 0x300C || cp == 0x300E || cp == 0x3010 || cp == 0x300A ||
           cp == 0x3008 || cp == '(';
}

} // namespace

// Only settings and the string are copied. The parsed items and the layout start empty, and the
// default flags make the first Refresh build them.
Text::Text(const Text& other)
    : Graphic(other), fontSize(other.fontSize), alignment(other.alignment), wrap(other.wrap),
      richText(other.richText), bestFit(other.bestFit), minSize(other.minSize),
      lineSpacing(other.lineSpacing), sprites(other.sprites), text_(other.text_) {}

void Text::SetDefaultSprites(std::vector<std::shared_ptr<Sprite>> s) {
    DefaultSprites() = std::move(s);
}

// The match is exact and case-sensitive. An unknown name leaves out untouched, and Parse then
// shows the tag as written.
bool Text::ColorByName(std::string_view name, Color& out) {
    struct Named {
        std::string_view name;
        uint32_t rgba;
    };
    static constexpr Named kNames[] = {
        {"white", 0xFFFFFFFF},  {"black", 0x000000FF}, {"red", 0xFF3B30FF},
        {"green", 0x34C759FF},  {"blue", 0x007AFFFF},  {"yellow", 0xFFD60AFF},
        {"orange", 0xFF9500FF}, {"grey", 0x8E8E93FF},  {"gray", 0x8E8E93FF},
        {"purple", 0xAF52DEFF}, {"brown", 0x8B5A2BFF}, {"cyan", 0x32D2F5FF},
    };
    for (const Named& n : kNames) {
        if (n.name == name) {
            out = Color::Hex(n.rgba);
            return true;
        }
    }
    return false;
}

// Setting the same string again keeps the layout, so callers may do it each frame. A new one
// invalidates both the items and the lines, but the work waits for the next Refresh.
void Text::SetText(std::string_view text) {
    if (text == text_) {
        return;
    }
    text_.assign(text);
    parsed_ = false;
    dirty_ = true;
}

// A text's own list replaces the default set entirely; an index missing from it does not fall
// back. The pointer is borrowed from the list, and null means there is nothing to draw.
const Sprite* Text::SpriteAt(int index) const {
    const auto& list = sprites.empty() ? DefaultSprites() : sprites;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<size_t>(index)].get();
}

// Turns the string into a flat list of items, one per character or inline sprite, each carrying
// the colour and size in force at that point. Tags leave no items, so the layout never sees
// markup. Explicit sizes are stored as written and scaled later, which lets shrink-to-fit try many
// sizes without parsing again.
void Text::Parse() {
    items_.clear();
    // Style stacks are small fixed arrays: nesting deeper than 8 keeps the innermost style.
    Color colors[8];
    int colorDepth = 0;
    int sizes[8];
    int sizeDepth = 0;
    const std::string_view s = text_;
    size_t i = 0;
    while (i < s.size()) {
        if (richText && s[i] == '<') {
            const size_t close = s.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = s.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag.starts_with("color=")) {
                    std::string_view v = tag.substr(6);
                    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
                        v = v.substr(1, v.size() - 2);
                    }
                    Color c;
                    const bool ok =
                        v.starts_with('#') ? ParseHex(v.substr(1), c) : ColorByName(v, c);
                    if (ok) {
                        // A ninth open colour overwrites slot 7 while the depth stays at 8, so
                        // reading colors[colorDepth - 1] stays in range. Sizes work the same way.
                        colors[std::min(colorDepth, 7)] = c;
                        colorDepth = std::min(colorDepth + 1, 8);
                    } else {
                        handled = false;
                    }
                } else if (tag == "/color") {
                    // An end tag without a start is swallowed and leaves the depth at 0.
                    colorDepth = std::max(0, colorDepth - 1);
                } else if (tag.starts_with("size=")) {
                    int v = 0;
                    const auto r = std::from_chars(tag.data() + 5, tag.data() + tag.size(), v);
                    if (r.ec == std::errc() && v > 0 && v < 1000) {
                        sizes[std::min(sizeDepth, 7)] = v;
                        sizeDepth = std::min(sizeDepth + 1, 8);
                    } else {
                        handled = false;
                    }
                } else if (tag == "/size") {
                    sizeDepth = std::max(0, sizeDepth - 1);
                } else if (tag.starts_with("sprite=")) {
                    int v = -1;
                    const auto r = std::from_chars(tag.data() + 7, tag.data() + tag.size(), v);
                    if (r.ec == std::errc() && r.ptr == tag.data() + tag.size() && v >= 0) {
                        Item it;
                        it.sprite = v;
                        // The placeholder code point keeps the layout's tests for spaces and
                        // newlines from matching; the sprite index is what marks the item.
                        it.cp = 0xFFFC;
                        if (colorDepth > 0) {
                            it.color = colors[colorDepth - 1];
                            it.hasColor = true;
                        }
                        it.size = sizeDepth > 0 ? sizes[sizeDepth - 1] : 0;
                        items_.push_back(it);
                    } else {
                        handled = false;
                    }
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                } else {
                    handled = false;
                }
                // A tag that was not handled falls through and only its '<' becomes an item.
                // Scanning resumes right after it, so in "a < b <color=red>" the first '<' is
                // shown and the colour tag is still found.
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        Item it;
        it.cp = DecodeUtf8(s, i);
        // Dropping carriage returns makes a CR LF pair count as one line break.
        if (it.cp == '\r') {
            continue;
        }
        if (colorDepth > 0) {
            it.color = colors[colorDepth - 1];
            it.hasColor = true;
        }
        it.size = sizeDepth > 0 ? sizes[sizeDepth - 1] : 0;
        items_.push_back(it);
    }
    parsed_ = true;
}

// An explicit size shrinks in proportion to the text: size 48 in a text of fontSize 32 tried at 16
// gives 48 * 16 / 32 = 24 pixels, and never less than 1. LayoutAt repeats this formula for the
// quads, so the two must stay equal.
float Text::Advance(const Item& it, int size, FontFace cjk) const {
    const int px = it.size > 0 ? std::max(1, it.size * size / std::max(1, fontSize)) : size;
    if (it.sprite >= 0) {
        const Sprite* sp = SpriteAt(it.sprite);
        // A sprite is 1.1 times the font size high, plus a gap of 0.1: at 20 pixels a square one
        // is 22 wide and advances 24. A missing sprite takes a square's room.
        const float h = static_cast<float>(px) * 1.1f;
        const float aspect = sp && sp->rect.height > 0 ? sp->rect.width / sp->rect.height : 1.0f;
        return h * aspect + static_cast<float>(px) * 0.1f;
    }
    if (it.cp == '\n') {
        return 0;
    }
    return FontLibrary::Glyph(FontLibrary::FaceFor(it.cp, cjk), px, it.cp).advance;
}

// Breaks the items into lines at one font size and reports whether they fit. Without commit it is
// a trial, but it still overwrites lines_ and advances_, so Refresh must finish with a committing
// call, which also builds the quads and the reported results.
bool Text::LayoutAt(int size, const Rect& r, bool commit) {
    const FontFace cjk = FontLibrary::CjkFaceFor(Localization::CurrentLanguage());
    const float maxWidth = wrap ? r.width : INFINITY;
    advances_.resize(items_.size());
    for (size_t k = 0; k < items_.size(); ++k) {
        advances_[k] = Advance(items_[k], size, cjk);
    }
    lines_.clear();
    bool cut = false;
    size_t start = 0;
    // The test is <= so that an empty text, or one ending in a newline, still gets an empty last
    // line.
    while (start <= items_.size()) {
        float width = 0;
        size_t k = start;
        size_t breakAt = SIZE_MAX; // first item of the next line
        bool hardBreak = false;
        for (; k < items_.size(); ++k) {
            const Item& it = items_[k];
            if (it.cp == '\n') {
                hardBreak = true;
                break;
            }
            // Requiring k > start puts at least one item on a line, so the loop advances even in a
            // rectangle of no width. Spaces may hang over the edge, as they are trimmed below.
            if (width + advances_[k] > maxWidth + 0.01f && k > start && it.cp != ' ') {
                break;
            }
            width += advances_[k];
            if (k + 1 < items_.size()) {
                const uint32_t next = items_[k + 1].cp;
                // One CJK side is enough to allow a break, as is a sprite on the left, unless the
                // punctuation rules forbid it. A full stop after a kanji therefore takes the kanji
                // along to the next line.
                const bool cjkPair =
                    (FontLibrary::IsCjk(it.cp) || it.sprite >= 0 || FontLibrary::IsCjk(next)) &&
                    !NoLineStart(next) && !NoLineEnd(it.cp);
                if (it.cp == ' ' || cjkPair) {
                    breakAt = k + 1;
                }
            }
        }
        size_t end = k;
        size_t next = k;
        if (hardBreak) {
            // The newline item itself belongs to neither line.
            next = k + 1;
        } else if (k < items_.size()) {
            if (breakAt != SIZE_MAX && breakAt > start) {
                // Goes back to the last permitted break. With advances of 10 and a width of 45,
                // "ab cd" overflows at 'd', returns to 'c' and leaves "ab" on the first line.
                end = next = breakAt;
            } else {
                cut = true; // a word longer than the line
            }
        }
        // Trailing spaces do not count.
        float lineWidth = 0;
        size_t trimmed = end;
        while (trimmed > start && items_[trimmed - 1].cp == ' ') {
            --trimmed;
        }
        // Summed afresh, because the running width may include trailing spaces and items that have
        // moved to the next line.
        for (size_t q = start; q < trimmed; ++q) {
            lineWidth += advances_[q];
        }
        lines_.push_back({start, trimmed, lineWidth});
        if (k >= items_.size() && !hardBreak) {
            break;
        }
        // Leading spaces of a wrapped line are dropped.
        start = next;
        // Spaces after an explicit newline are kept, so indentation survives.
        while (!hardBreak && start < items_.size() && items_[start].cp == ' ') {
            ++start;
        }
        // When only spaces were left after a wrap, no further line is added for them.
        if (start >= items_.size() && !hardBreak) {
            break;
        }
    }
    // Line height follows the text's size, not the explicit sizes within a line.
    const float skip = FontLibrary::LineSkip(size) * lineSpacing;
    const float height = skip * static_cast<float>(lines_.size());
    float widest = 0;
    for (const Line& l : lines_) {
        widest = std::max(widest, l.width);
    }
    // Width is tested even with wrap off, so bestFit also shrinks a single long line. A split word
    // counts as not fitting, which makes bestFit try smaller sizes before accepting the cut. The
    // half unit absorbs rounding.
    const bool fits = height <= r.height + 0.5f && widest <= r.width + 0.5f && !cut;
    if (!commit) {
        return fits;
    }
    // A split word alone is not an overflow: its pieces may all lie inside the rectangle.
    overflow_ = !fits && (height > r.height + 0.5f || widest > r.width + 0.5f);
    preferred_ = {widest, height};
    resolved_ = size;

    // Quads, relative to the rectangle.
    quads_.clear();
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, giving column 2 and
    // row 1.
    const int col = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float y = r.y + r.height; // top
    if (row == 1) {
        // With y up, a block 40 high in a rectangle 100 high starts 30 below the top. If the block
        // is too tall the difference is negative and it spills equally at both ends.
        y -= (r.height - height) * 0.5f;
    } else if (row == 2) {
        y -= r.height - height;
    }
    const float ascent = FontLibrary::Ascent(size);
    const Vec2 atlas = FontLibrary::AtlasSize();
    for (const Line& l : lines_) {
        float x = r.x;
        if (col == 1) {
            x += (r.width - l.width) * 0.5f;
        } else if (col == 2) {
            x += r.width - l.width;
        }
        const float baseline = y - ascent;
        for (size_t q = l.first; q < l.last; ++q) {
            const Item& it = items_[q];
            const int px = it.size > 0 ? std::max(1, it.size * size / std::max(1, fontSize)) : size;
            if (it.sprite >= 0) {
                const float h = static_cast<float>(px) * 1.1f;
                // Takes back the gap that Advance added; half of it goes on the left through the
                // 0.05 offset below.
                const float w = advances_[q] - static_cast<float>(px) * 0.1f;
                Quad quad;
                quad.sprite = it.sprite;
                // The sprite is centred 0.35 of the font size above the baseline: at 20 pixels it
                // reaches from 4 below to 18 above.
                const float mid = baseline + static_cast<float>(px) * 0.35f;
                quad.local = {x + static_cast<float>(px) * 0.05f, mid - h * 0.5f, w, h};
                quad.color = it.color;
                quad.hasColor = it.hasColor;
                quads_.push_back(quad);
            } else if (it.cp != ' ') {
                const GlyphInfo& g =
                    FontLibrary::Glyph(FontLibrary::FaceFor(it.cp, cjk), px, it.cp);
                // A glyph without an image gets no quad, but its advance still moves x.
                if (g.atlasRect.width > 0) {
                    Quad quad;
                    const float top = baseline + g.ascent;
                    quad.local = {x, top - g.cellHeight, g.cellWidth, g.cellHeight};
                    quad.uv0 = {g.atlasRect.x / atlas.x, g.atlasRect.y / atlas.y};
                    quad.uv1 = {(g.atlasRect.x + g.atlasRect.width) / atlas.x,
                                (g.atlasRect.y + g.atlasRect.height) / atlas.y};
                    quad.color = it.color;
                    quad.hasColor = it.hasColor;
                    quads_.push_back(quad);
                }
            }
            x += advances_[q];
        }
        y -= skip;
    }
    return fits;
}

// Brings the layout up to date; the measuring methods and Populate call it before reading any
// result. Parsing is redone only for a new string, while a new size, alignment, language or atlas
// generation repeats just the layout.
void Text::Refresh() {
    if (!parsed_) {
        Parse();
    }
    const Rect r = rectTransform().rect();
    const Vec2 size{r.width, r.height};
    const FontFace face = FontLibrary::CjkFaceFor(Localization::CurrentLanguage());
    // The atlas generation is compared because the quads hold texture coordinates: when the atlas
    // is cleared on behalf of another text, these coordinates go stale although nothing here
    // changed.
    if (!dirty_ && size == laidSize_ && fontSize == laidFontSize_ && alignment == laidAlignment_ &&
        face == laidFace_ && laidGeneration_ == FontLibrary::AtlasGeneration() &&
        wrap == laidWrap_ && bestFit == laidBestFit_) {
        return;
    }
    ++layoutCount_;
    int chosen = fontSize;
    if (bestFit) {
        // Largest size that fits, by bisection between minSize and fontSize.
        int lo = std::max(1, std::min(minSize, fontSize));
        int hi = fontSize;
        // The full size is tried first, so a text that fits skips the search.
        if (!LayoutAt(hi, r, false)) {
            while (lo < hi) {
                // Rounding up is what ends the loop: with lo 20 and hi 21, rounding down would try
                // 20 forever. From 10 and 32 the first size tried is 21. If nothing fits, lo stays
                // at the minimum and is used anyway.
                const int mid = (lo + hi + 1) / 2;
                if (LayoutAt(mid, r, false)) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            chosen = lo;
        }
    }
    // Read after the trials, since only the committing pass stores texture coordinates.
    const uint32_t generation = FontLibrary::AtlasGeneration();
    LayoutAt(chosen, r, true);
    if (FontLibrary::AtlasGeneration() != generation) {
        // The atlas was cleared while glyphs were added: their places changed, so lay out once
        // more (everything this text needs now fits in the fresh atlas).
        LayoutAt(chosen, r, true);
    }
    dirty_ = false;
    laidSize_ = size;
    laidFontSize_ = fontSize;
    laidAlignment_ = alignment;
    laidFace_ = face;
    // Read again rather than taken from the value above, so that a clear during the layout does
    // not force another one next frame.
    laidGeneration_ = FontLibrary::AtlasGeneration();
    laidWrap_ = wrap;
    laidBestFit_ = bestFit;
}

int Text::resolvedSize() {
    Refresh();
    return resolved_;
}

// An empty text counts as one line.
int Text::lineCount() {
    Refresh();
    return static_cast<int>(lines_.size());
}

// Measured after wrapping and shrinking, so the width is that of the widest laid-out line, not of
// the unbroken string.
Vec2 Text::preferredSize() {
    Refresh();
    return preferred_;
}

bool Text::IsOverflowing() {
    Refresh();
    return overflow_;
}

void Text::Populate(UiMesh& mesh) {
    Refresh();
    SDL_Texture* atlas = FontLibrary::AtlasTexture();
    const Color base = FinalColor(mesh.alpha);
    for (const Quad& q : quads_) {
        Color c = base;
        // A colour tag replaces the text's own colour but still takes its tint and alpha, so a
        // faded text fades its coloured parts too.
        if (q.hasColor) {
            c = q.color * tint;
            c.a *= color.a * mesh.alpha;
        }
        if (q.sprite >= 0) {
            const Sprite* sp = SpriteAt(q.sprite);
            if (sp == nullptr || !sp->texture) {
                continue;
            }
            const float tw = static_cast<float>(sp->texture->width());
            const float th = static_cast<float>(sp->texture->height());
            Rect sr = sp->rect;
            // A sprite without a source rectangle draws its whole texture.
            if (sr.width <= 0) {
                sr = {0, 0, tw, th};
            }
            // Inline sprites keep their own colours; only alpha follows the text.
            Color sc = Color::White();
            sc.a = c.a;
            mesh.Quad(sp->texture->sdl(), q.local, {sr.x / tw, sr.y / th},
                      {(sr.x + sr.width) / tw, (sr.y + sr.height) / th}, sc);
        } else if (atlas != nullptr) {
            mesh.Quad(atlas, q.local, q.uv0, q.uv1, c);
        }
    }
}

} // namespace engine
