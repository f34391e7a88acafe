// The progression plot, drawn as triangles with the engine's headless renderer.
#include "game/sim/views/ProgressPlot.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace sim {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Takes 0xRRGGBB: each cast keeps only the low byte of the shifted value, so 0xF28C28 becomes red
// 242, green 140, blue 40. Alpha is fixed at 255, fully opaque.
SDL_Color Rgb(uint32_t rgb) {
    return SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                     static_cast<Uint8>(rgb), 255};
}

const SDL_Color kInk = Rgb(0x2E2A4F);
const SDL_Color kGrid = Rgb(0xE4E2F0);
const SDL_Color kLevel = Rgb(0x5B4BDB);
const SDL_Color kSpeed = Rgb(0xF28C28);
const SDL_Color kRole = Rgb(0xE2457A);
const SDL_Color kPanel = Rgb(0xFBFAFF);

struct Label {
    std::string text;
    float x, y; // the baseline's start, or its centre / end for the other alignments
    int size;
    SDL_Color color;
    int align; // 0 left, 1 centre, 2 right
};

// Solid triangles and text, then drawn in that order.
class Canvas {
public:
    // Corners go in clockwise on screen from the top left, and the two triangles 0-1-2 and 0-2-3
    // share a diagonal. The base is read before the first push, so the indices point at this quad
    // and not at earlier ones.
    void Rect(float x, float y, float w, float h, SDL_Color c) {
        const int base = static_cast<int>(solid_.size());
        solid_.push_back(V(x, y, c));
        solid_.push_back(V(x + w, y, c));
        solid_.push_back(V(x + w, y + h, c));
        solid_.push_back(V(x, y + h, c));
        for (int i : {0, 1, 2, 0, 2, 3}) {
            indices_.push_back(base + i);
        }
    }
    // Turns a segment into a quad by moving both ends half the width along the perpendicular. From
    // (0, 0) to (10, 0) with width 4 the offset is (0, 2), which gives edges at y = 2 and y = -2.
    // A segment of zero length has no direction and would divide by zero, so it adds nothing.
    void Line(float x0, float y0, float x1, float y1, float width, SDL_Color c) {
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len <= 0.0f) {
            return;
        }
        const float nx = -dy / len * width / 2.0f;
        const float ny = dx / len * width / 2.0f;
        const int base = static_cast<int>(solid_.size());
        solid_.push_back(V(x0 + nx, y0 + ny, c));
        solid_.push_back(V(x1 + nx, y1 + ny, c));
        solid_.push_back(V(x1 - nx, y1 - ny, c));
        solid_.push_back(V(x0 - nx, y0 - ny, c));
        for (int i : {0, 1, 2, 0, 2, 3}) {
            indices_.push_back(base + i);
        }
    }
    // Dashes of 8 pixels start every 14, and the last is cut at y1. From 140 to 166 this gives
    // 140-148 and 154-162, as the next start, 168, is past the end. It draws downwards only: y0
    // must be less than y1.
    void Dashed(float x, float y0, float y1, float width, SDL_Color c) {
        for (float y = y0; y < y1; y += 14.0f) {
            Line(x, y, x, std::min(y + 8.0f, y1), width, c);
        }
    }
    void Text(std::string text, float x, float y, int size, SDL_Color c, int align = 0) {
        labels_.push_back({std::move(text), x, y, size, c, align});
    }

    // All solid shapes go out in one untextured call before any glyph, so text lies above every
    // shape whatever order the calls were made in. Among the shapes, those added later cover those
    // added earlier.
    void Draw(engine::Renderer& renderer) {
        renderer.DrawGeometry(nullptr, solid_, indices_);
        // Every glyph is rasterised before the atlas is taken, so one upload holds them all.
        for (const Label& l : labels_) {
            for (char ch : l.text) {
                // The cast keeps bytes above 127 from turning negative where char is signed. Text
                // is looked up byte by byte, so each byte counts as one character.
                engine::FontLibrary::Glyph(engine::FontFace::Latin, l.size,
                                           static_cast<unsigned char>(ch));
            }
        }
        SDL_Texture* atlas = engine::FontLibrary::AtlasTexture();
        const engine::Vec2 size = engine::FontLibrary::AtlasSize();
        std::vector<SDL_Vertex> glyphs;
        std::vector<int> glyphIndices;
        for (const Label& l : labels_) {
            // The full width has to be known before the first glyph is placed, since centred and
            // right-aligned labels start to the left of their anchor. For a width of 60 at x = 100
            // the pen starts at 100, 70 or 40 for alignments 0, 1 and 2.
            float width = 0.0f;
            for (char ch : l.text) {
                width += engine::FontLibrary::Glyph(engine::FontFace::Latin, l.size,
                                                    static_cast<unsigned char>(ch))
                             .advance;
            }
            float pen = l.align == 0 ? l.x : l.align == 1 ? l.x - width / 2.0f : l.x - width;
            for (char ch : l.text) {
                const engine::GlyphInfo& g = engine::FontLibrary::Glyph(
                    engine::FontFace::Latin, l.size, static_cast<unsigned char>(ch));
                // A glyph without an area in the atlas adds no quad, but the pen still moves on by
                // its advance, which keeps the spacing equal to the width measured above.
                if (g.valid && g.atlasRect.width > 0 && atlas) {
                    const float top = l.y - g.ascent;
                    // The atlas rectangle is divided by the atlas size to give texture coordinates
                    // from 0 to 1.
                    const float u0 = g.atlasRect.x / size.x;
                    const float v0 = g.atlasRect.y / size.y;
                    const float u1 = (g.atlasRect.x + g.atlasRect.width) / size.x;
                    const float v1 = (g.atlasRect.y + g.atlasRect.height) / size.y;
                    const int base = static_cast<int>(glyphs.size());
                    glyphs.push_back(V(pen, top, l.color, u0, v0));
                    glyphs.push_back(V(pen + g.cellWidth, top, l.color, u1, v0));
                    glyphs.push_back(V(pen + g.cellWidth, top + g.cellHeight, l.color, u1, v1));
                    glyphs.push_back(V(pen, top + g.cellHeight, l.color, u0, v1));
                    for (int i : {0, 1, 2, 0, 2, 3}) {
                        glyphIndices.push_back(base + i);
                    }
                }
                pen += g.advance;
            }
        }
        if (atlas && !glyphs.empty()) {
            renderer.DrawGeometry(atlas, glyphs, glyphIndices);
        }
    }

private:
    static SDL_Vertex V(float x, float y, SDL_Color c, float u = 0.0f, float v = 0.0f) {
        SDL_Vertex vertex{};
        vertex.position = {x, y};
        vertex.color = c;
        vertex.tex_coord = {u, v};
        return vertex;
    }

    // Indices are absolute positions in solid_, so vertices may only be appended; removing or
    // reordering them would break the shapes already stored.
    std::vector<SDL_Vertex> solid_;
    std::vector<int> indices_;
    std::vector<Label> labels_;
};

// 1, 10, 100, 1k, ... 100T, then 1e15 and up.
std::string Decade(int exponent) {
    static const char* const kUnits[] = {"", "k", "M", "B", "T"};
    // Negative exponents leave early because the division below would give a negative table index
    // from -3 down.
    if (exponent < 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "1e%d", exponent);
        return buf;
    }
    // The table ends at T, which covers exponents 12 to 14; 15 would index one past it.
    if (exponent >= 15) {
        return "1e" + std::to_string(exponent);
    }
    // The remainder by 3 gives the zeros and the quotient gives the unit: exponent 4 yields "10"
    // and "k", exponent 14 yields "100" and "T".
    std::string lead = "1";
    for (int i = 0; i < exponent % 3; ++i) {
        lead += "0";
    }
    return lead + kUnits[exponent / 3];
}

// A step of about `count` ticks over [0, span]: 1, 2 or 5 times a power of ten.
double TickStep(double span, int count) {
    // Rounds the raw step up to the next candidate, so there are about `count` ticks or fewer. A
    // span of 9.3 with count 8 gives raw 1.1625 and power 1, hence a step of 2. The floor of 1e-9
    // keeps the logarithm finite for a zero span.
    const double raw = span / std::max(count, 1);
    const double power = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * power) {
            return m * power;
        }
    }
    return 10.0 * power;
}

std::string Number(double v) {
    char buf[32];
    // Whole values print without decimals, others with one: 2 and 2.5. The rounding also hides the
    // tiny error that repeated addition leaves in the tick values.
    if (v == std::floor(v)) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f", v);
    }
    return buf;
}

struct Chart {
    float left, top, width, height;
    // The value at the right edge, in the unit that x returns. It must be positive, because
    // positions are divided by it.
    double xMax;
    // Powers of ten at the bottom and top of the production axis.
    int decadeLow, decadeHigh;
    std::function<double(const Sample&)> x; // in the axis's unit
    std::string xTitle;
    std::string title;
};

// Layers are added from back to front: panel, grid and axes, role lines, production, levels. The
// rectangle in Chart is the plot area alone; title, tick labels and axis title are placed outside
// it and need free room around it.
void DrawChart(Canvas& c, const Chart& chart, const Result& result) {
    const float l = chart.left;
    const float t = chart.top;
    const float w = chart.width;
    const float h = chart.height;
    const auto px = [&](double x) { return l + static_cast<float>(x / chart.xMax) * w; };
    // Screen y grows downwards, so values are subtracted from the bottom edge. Level 50 lies on
    // the top edge, level 25 halfway up.
    const auto pyLevel = [&](double level) { return t + h - static_cast<float>(level / 50.0) * h; };
    const double decades = std::max(chart.decadeHigh - chart.decadeLow, 1);
    const auto pySpeed = [&](double speed) {
        // Speeds below the lowest decade are raised to it, which puts them on the bottom edge and
        // keeps zero out of the logarithm. With decades 0 to 4, a speed of 100 lies halfway up.
        const double e = std::log10(std::max(speed, std::pow(10.0, chart.decadeLow)));
        return t + h - static_cast<float>((e - chart.decadeLow) / decades) * h;
    };

    c.Rect(l, t, w, h, kPanel);
    c.Text(chart.title, l, t - 22.0f, 30, kInk);
    // Level grid and left axis.
    for (int level = 0; level <= 50; level += 10) {
        const float y = pyLevel(level);
        c.Line(l, y, l + w, y, 2.0f, kGrid);
        c.Text(std::to_string(level), l - 12.0f, y + 8.0f, 24, kLevel, 2);
    }
    // Right axis: the decades of production.
    const int every = decades > 12 ? 3 : decades > 6 ? 2 : 1;
    // Counting starts at the lowest decade, so the highest may go unlabelled: from 0 to 13 the
    // labels fall on 0, 3, 6, 9 and 12.
    for (int e = chart.decadeLow; e <= chart.decadeHigh; e += every) {
        const float y = pySpeed(std::pow(10.0, e));
        c.Line(l + w, y, l + w + 8.0f, y, 2.0f, kSpeed);
        c.Text(Decade(e), l + w + 12.0f, y + 8.0f, 22, kSpeed);
    }
    // The x axis.
    const double step = TickStep(chart.xMax, 8);
    // The small tolerance keeps the tick at the right edge when the summed steps land just above
    // xMax.
    for (double x = 0.0; x <= chart.xMax + 1e-9; x += step) {
        const float X = px(x);
        c.Line(X, t, X, t + h, 1.0f, kGrid);
        c.Line(X, t + h, X, t + h + 8.0f, 2.0f, kInk);
        c.Text(Number(x), X, t + h + 34.0f, 22, kInk, 1);
    }
    c.Text(chart.xTitle, l + w / 2.0f, t + h + 70.0f, 24, kInk, 1);
    c.Line(l, t + h, l + w, t + h, 3.0f, kInk);
    c.Line(l, t, l, t + h, 3.0f, kInk);
    c.Line(l + w, t, l + w, t + h, 3.0f, kInk);

    // Role unlocks: dashed lines, numbered 1 to 11, staggered so that close ones stay readable.
    int row = 0;
    float lastX = -1e9f;
    for (const auto& [roleId, at] : result.roleUnlocks) {
        const float X = px(chart.x(at));
        c.Dashed(X, t, t + h, 2.0f, kRole);
        // A line less than 40 pixels after the previous one moves its number to the next of three
        // rows; a wider gap returns to the top row. Lines at 200, 220, 230 and 300 use rows 0, 1,
        // 2 and 0. The far negative start of lastX puts the first number in row 0.
        row = X - lastX < 40.0f ? (row + 1) % 3 : 0;
        lastX = X;
        // Beside the line, on its left near the right axis.
        const bool nearRight = X + 36.0f > l + w;
        // Role ids start at 101, so subtracting 100 gives the number shown.
        c.Text(std::to_string(roleId - 100), nearRight ? X - 4.0f : X + 4.0f,
               t + 28.0f + 26.0f * row, 22, kRole, nearRight ? 2 : 0);
    }

    // Production, then the levels on top.
    const Sample* previous = nullptr;
    for (const Sample& s : result.samples) {
        // Zero has no place on a logarithmic axis, so a segment needs a positive speed at both
        // ends. The previous sample advances regardless, which leaves a gap instead of a line
        // bridging it.
        if (previous && s.speed > 0.0 && previous->speed > 0.0) {
            c.Line(px(chart.x(*previous)), pySpeed(previous->speed), px(chart.x(s)),
                   pySpeed(s.speed), 4.0f, kSpeed);
        }
        previous = &s;
    }
    previous = nullptr;
    for (const Sample& s : result.samples) {
        if (previous) {
            const float x0 = px(chart.x(*previous));
            const float x1 = px(chart.x(s));
            const float y0 = pyLevel(previous->level);
            const float y1 = pyLevel(s.level);
            // Levels are whole numbers, so they are drawn as stairs: flat at the old level up to
            // the new sample, then straight up. A slanted line would show levels in between that
            // never existed.
            c.Line(x0, y0, x1, y0, 5.0f, kLevel);
            if (y1 != y0) {
                c.Line(x1, y0, x1, y1, 5.0f, kLevel);
            }
        }
        previous = &s;
    }
}

} // namespace

// Records both charts on one canvas, renders them in a single frame and saves it to the file. On
// failure it returns false and, if error is not null, stores a message there.
bool WritePlot(const Result& result, const std::string& title, const std::filesystem::path& file,
               std::string* error) {
    // The axis ranges below read the last sample, so there must be at least one.
    if (result.samples.empty()) {
        if (error) {
            *error = "nothing to plot";
        }
        return false;
    }
    auto renderer = engine::Renderer::CreateHeadless(kWidth, kHeight);
    if (!renderer) {
        if (error) {
            *error = "no headless renderer";
        }
        return false;
    }
    double maxSpeed = 1.0;
    // Starts above any expected speed. If no sample has a finite positive speed it stays above
    // maxSpeed, and the axis falls back to decades 0 to 1.
    double minSpeed = 1e300;
    for (const Sample& s : result.samples) {
        if (std::isfinite(s.speed) && s.speed > 0.0) {
            maxSpeed = std::max(maxSpeed, s.speed);
            minSpeed = std::min(minSpeed, s.speed);
        }
    }
    // Rounds outwards to whole decades: speeds from 0.5 to 3200 give -1 to 4. The top is kept at
    // least one decade above the bottom, so a constant speed of 1000 gives 3 to 4.
    const int low = minSpeed > maxSpeed ? 0 : static_cast<int>(std::floor(std::log10(minSpeed)));
    const int high = std::max(static_cast<int>(std::ceil(std::log10(maxSpeed))), low + 1);
    const Sample& last = result.samples.back();

    Canvas c;
    c.Text(title, kWidth / 2.0f, 70.0f, 34, kInk, 1);
    // The legend.
    c.Rect(150.0f, 104.0f, 40.0f, 8.0f, kLevel);
    c.Text("levels conquered (left)", 200.0f, 118.0f, 24, kLevel);
    c.Rect(560.0f, 104.0f, 40.0f, 8.0f, kSpeed);
    c.Text("production per second (right, log)", 610.0f, 118.0f, 24, kSpeed);
    c.Dashed(170.0f, 140.0f, 166.0f, 3.0f, kRole);
    c.Text("role unlocked (1 to 11)", 200.0f, 162.0f, 24, kRole);

    // The last sample sets the right end of both time axes. The minimum of 0.1 keeps the range
    // positive for a run that has barely started.
    const double hours = std::max(last.playSeconds / 3600.0, 0.1);
    const double days = std::max(last.calendarSeconds / 86400.0, 0.1);
    // Both charts get the same decades, so a production value has the same height in each.
    DrawChart(c,
              {120.0f, 250.0f, 800.0f, 660.0f, hours, low, high,
               [](const Sample& s) { return s.playSeconds / 3600.0; }, "hours played",
               "Over play time"},
              result);
    DrawChart(c,
              {120.0f, 1110.0f, 800.0f, 660.0f, days, low, high,
               [](const Sample& s) { return s.calendarSeconds / 86400.0; }, "calendar days",
               "Over calendar days"},
              result);

    // Until here the canvas has only collected shapes and labels. Drawing has to happen inside the
    // frame, and the flush has to come before the screenshot.
    renderer->BeginFrame(engine::Color::White());
    c.Draw(*renderer);
    renderer->Flush();
    const bool ok = renderer->SaveScreenshot(file);
    // The font library is first used in Draw, so the early returns above have nothing to shut
    // down. It is released after the image is saved, whether or not that worked, and while the
    // renderer still exists.
    engine::FontLibrary::Shutdown();
    if (!ok && error) {
        *error = "cannot write " + file.string();
    }
    return ok;
}

} // namespace sim
