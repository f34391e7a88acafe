// The fifty continent pictures as the battle map loads them: each conquered picture and its cell
// of the unconquered sheet share one silhouette (the reveal mask lays one over the other), every
// continent has land across its middle for the front line, and no two continents look alike.
// Writes a contact sheet of both versions of some maps beside the test binary for looking at.
#include "engine/base/Paths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 50;
// Silhouettes are compared on a grid of this many cells over the map's rectangle.
constexpr int kGridW = 80;
constexpr int kGridH = 60;
// The battle map's outline threshold: alpha of at least 0.3 is land.
constexpr Uint8 kLandAlpha = 77;
// Two silhouettes differ in at least this share of the grid.
constexpr double kDistinct = 0.05;

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Surface LoadRgba(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    return Surface(rgba, SDL_FreeSurface);
}

Uint8 Alpha(const SDL_Surface& s, int x, int y) {
    return static_cast<const Uint8*>(s.pixels)[y * s.pitch + x * 4 + 3];
}

// Land or water at the centre of each grid cell of a rectangle of the surface.
using Mask = std::vector<bool>;
Mask Silhouette(const SDL_Surface& s, const SDL_Rect& r) {
    Mask m(kGridW * kGridH);
    for (int gy = 0; gy < kGridH; ++gy) {
        for (int gx = 0; gx < kGridW; ++gx) {
            const int x = r.x + (2 * gx + 1) * r.w / (2 * kGridW);
            const int y = r.y + (2 * gy + 1) * r.h / (2 * kGridH);
            m[static_cast<size_t>(gy * kGridW + gx)] = Alpha(s, x, y) >= kLandAlpha;
        }
    }
    return m;
}

double Share(const Mask& m) {
    int n = 0;
    for (bool b : m) {
        n += b ? 1 : 0;
    }
    return static_cast<double>(n) / static_cast<double>(m.size());
}

double Difference(const Mask& a, const Mask& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        n += a[i] != b[i] ? 1 : 0;
    }
    return static_cast<double>(n) / static_cast<double>(a.size());
}

class MapArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path dir = fs::path(GAME_ASSETS_DIR) / "art" / "maps";
        std::ifstream in(dir / "redmap.json");
        const nlohmann::json atlas = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(atlas.is_object());
        sheet_ = new Surface(LoadRgba(dir / "redmap.svg"));
        ASSERT_TRUE(*sheet_) << IMG_GetError();
        for (int level = 1; level <= kLevels; ++level) {
            conquered_.push_back(LoadRgba(dir / ("map" + std::to_string(level) + ".svg")));
            ASSERT_TRUE(conquered_.back()) << "map" << level << ": " << IMG_GetError();
            SDL_Rect cell{};
            for (const auto& sprite : atlas["sprites"]) {
                if (sprite["name"] == "redmap" + std::to_string(level)) {
                    const auto& r = sprite["rect"];
                    cell = {r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
                }
            }
            ASSERT_GT(cell.w, 0) << "redmap" << level << " in the sheet";
            cells_.push_back(cell);
        }
    }
    static void TearDownTestSuite() {
        conquered_.clear();
        delete sheet_;
        sheet_ = nullptr;
    }

    static Mask ConqueredMask(int level) {
        const SDL_Surface& s = *conquered_[static_cast<size_t>(level - 1)];
        return Silhouette(s, SDL_Rect{0, 0, s.w, s.h});
    }
    static Mask UnconqueredMask(int level) {
        return Silhouette(**sheet_, cells_[static_cast<size_t>(level - 1)]);
    }

    static inline Surface* sheet_ = nullptr;
    static inline std::vector<Surface> conquered_;
    static inline std::vector<SDL_Rect> cells_;
};

TEST_F(MapArt, BothVersionsOfEveryContinentShareOneSilhouette) {
    for (int level = 1; level <= kLevels; ++level) {
        const Mask won = ConqueredMask(level);
        EXPECT_LT(Difference(won, UnconqueredMask(level)), 0.03) << "level " << level;
        EXPECT_GT(Share(won), 0.15) << "level " << level << " has too little land";
        EXPECT_LT(Share(won), 0.75) << "level " << level << " leaves no sea around it";
    }
}

TEST_F(MapArt, EveryContinentHasLandAcrossItsMiddleForTheFrontLine) {
    // The fire line is laid where the outline crosses the height the damage reached: each
    // continent has land at a third, half and two thirds of its height, and across the middle
    // it reaches over a fifth of the map's width.
    for (int level = 1; level <= kLevels; ++level) {
        const Mask m = ConqueredMask(level);
        for (int row : {kGridH / 3, kGridH / 2, 2 * kGridH / 3}) {
            int left = kGridW;
            int right = -1;
            for (int x = 0; x < kGridW; ++x) {
                if (m[static_cast<size_t>(row * kGridW + x)]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            EXPECT_GE(right, left) << "level " << level << ", row " << row;
            if (row == kGridH / 2) {
                EXPECT_GE(right - left, kGridW / 5) << "level " << level;
            }
        }
    }
}

TEST_F(MapArt, NoTwoContinentsLookAlike) {
    std::vector<Mask> masks;
    for (int level = 1; level <= kLevels; ++level) {
        masks.push_back(ConqueredMask(level));
    }
    double closest = 1.0;
    for (size_t a = 0; a < masks.size(); ++a) {
        for (size_t b = a + 1; b < masks.size(); ++b) {
            const double d = Difference(masks[a], masks[b]);
            closest = std::min(closest, d);
            EXPECT_GT(d, kDistinct) << "levels " << a + 1 << " and " << b + 1;
        }
    }
    RecordProperty("closest_pair_difference", std::to_string(closest));
}

TEST_F(MapArt, AContactSheetOfSomeMapsInBothVersionsIsWritten) {
    constexpr std::array<int, 4> kShown{1, 10, 25, 50};
    const int cw = 400;
    const int ch = 300;
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, cw * 2, ch * static_cast<int>(kShown.size()), 32,
                                               SDL_PIXELFORMAT_RGBA32),
                SDL_FreeSurface);
    ASSERT_TRUE(out);
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 0x7f, 0xc4, 0xf0, 0xff));
    for (size_t i = 0; i < kShown.size(); ++i) {
        const int level = kShown[i];
        SDL_Surface* won = conquered_[static_cast<size_t>(level - 1)].get();
        SDL_Rect to{0, static_cast<int>(i) * ch, cw, ch};
        SDL_SetSurfaceBlendMode(won, SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(won, nullptr, out.get(), &to);
        SDL_Rect from = cells_[static_cast<size_t>(level - 1)];
        to.x = cw;
        SDL_SetSurfaceBlendMode(sheet_->get(), SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(sheet_->get(), &from, out.get(), &to);
    }
    const fs::path file = fs::current_path() / "maps_1_10_25_50.png";
    EXPECT_EQ(IMG_SavePNG(out.get(), file.string().c_str()), 0) << IMG_GetError();
    EXPECT_TRUE(fs::exists(file));
}

} // namespace
