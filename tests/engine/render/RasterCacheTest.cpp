// The on-disk cache of rasterised SVG pictures: what it reads back is exactly what the rasteriser
// drew, a damaged entry is drawn again and replaced, small pictures are not kept, and every raster
// shipped with the assets still belongs to a picture of the assets.
#include "engine/render/RasterCache.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gradients and curves, so the raster has few runs of one colour.
const std::string kPicture =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">"
    "<defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\">"
    "<stop offset=\"0%\" stop-color=\"#ff8800\"/><stop offset=\"100%\" stop-color=\"#2266ff\" "
    "stop-opacity=\"0.4\"/></linearGradient></defs>"
    "<rect width=\"300\" height=\"200\" rx=\"40\" fill=\"url(#g)\"/>"
    "<circle cx=\"150\" cy=\"100\" r=\"70\" fill=\"#ffffff\" fill-opacity=\"0.5\"/></svg>";

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// What the rasteriser draws, in the cache's pixel format.
SDL_Surface* Rasterise(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return argb;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a == nullptr || b == nullptr || a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<uint8_t*>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("raster-cache-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        renderer_ = Renderer::CreateHeadless();
        RasterCache::SetDirectory(dir_);
    }
    void TearDown() override {
        RasterCache::SetDirectory({});
        renderer_.reset();
        fs::remove_all(dir_);
    }
    fs::path Entry(int w, int h) const {
        return dir_ / RasterCache::EntryName(Bytes(kPicture), w, h);
    }

    fs::path dir_;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace

TEST_F(RasterCacheTest, ReadsBackExactlyWhatWasDrawn) {
    struct Case {
        int w, h;
    };
    // The document's own size, both given, and one given (aspect kept).
    for (Case c : {Case{0, 0}, Case{240, 160}, Case{0, 400}}) {
        ASSERT_FALSE(fs::exists(Entry(c.w, c.h)));
        ASSERT_TRUE(Texture::LoadMemory(Bytes(kPicture), c.w, c.h));
        ASSERT_TRUE(fs::exists(Entry(c.w, c.h))) << c.w << "x" << c.h;
        SDL_Surface* cached = RasterCache::Load(Bytes(kPicture), c.w, c.h);
        SDL_Surface* drawn = Rasterise(kPicture, c.w, c.h);
        EXPECT_TRUE(SamePixels(cached, drawn)) << c.w << "x" << c.h;
        SDL_FreeSurface(cached);
        SDL_FreeSurface(drawn);
    }
    // Another picture (one byte changed) is another entry.
    std::string edited = kPicture;
    edited[edited.find("#ffffff") + 1] = 'e';
    EXPECT_FALSE(RasterCache::Load(Bytes(edited), 0, 0));
}

TEST_F(RasterCacheTest, ADamagedEntryIsDrawnAgainAndReplaced) {
    ASSERT_TRUE(Texture::LoadMemory(Bytes(kPicture), 0, 0));
    const fs::path file = Entry(0, 0);
    const auto good = fs::file_size(file);
    std::vector<char> bytes(good);
    std::ifstream(file, std::ios::binary).read(bytes.data(), std::streamsize(good));

    auto write = [&](const std::vector<char>& b) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(b.data(), std::streamsize(b.size()));
    };
    std::vector<char> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(good / 2));
    std::vector<char> header = bytes;
    header[8] ^= 1; // the width
    std::vector<char> body = bytes;
    body[43] = char(0x7f); // the first packet claims more pixels than the picture has
    std::vector<char> empty;
    for (const auto* damaged : {&cut, &header, &body, &empty}) {
        write(*damaged);
        EXPECT_FALSE(RasterCache::Load(Bytes(kPicture), 0, 0));
        ASSERT_TRUE(Texture::LoadMemory(Bytes(kPicture), 0, 0)) << "drawn again";
        EXPECT_EQ(fs::file_size(file), good) << "and kept again, whole";
    }
    for (const auto& e : fs::directory_iterator(dir_)) {
        EXPECT_EQ(e.path().extension(), ".raster") << "no temporary file is left behind";
    }
}

TEST_F(RasterCacheTest, SmallPicturesAndAnOffCacheKeepNothing) {
    ASSERT_TRUE(Texture::LoadMemory(Bytes(kPicture), 64, 64));
    EXPECT_FALSE(fs::exists(Entry(64, 64))) << "an icon is drawn each time";
    RasterCache::SetDirectory({});
    ASSERT_TRUE(Texture::LoadMemory(Bytes(kPicture), 0, 0));
    EXPECT_FALSE(fs::exists(dir_));
}

// The asset build ships the loading screen's rasters; one whose picture changed would never be
// read again (and the first start would draw the picture after all).
TEST(ShippedRasters, EachBelongsToAPictureOfTheAssets) {
    const fs::path assets = GAME_ASSETS_DIR;
    std::vector<fs::path> shipped;
    if (fs::exists(assets / "raster")) {
        for (const auto& e : fs::directory_iterator(assets / "raster")) {
            shipped.push_back(e.path());
        }
    }
    ASSERT_FALSE(shipped.empty()) << "tools/perf/make_rasters.sh ships the loading screen's";
    std::vector<std::string> svgs;
    for (const auto& e : fs::recursive_directory_iterator(assets)) {
        if (e.path().extension() == ".svg") {
            std::ifstream in(e.path(), std::ios::binary);
            svgs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (const fs::path& file : shipped) {
        const std::string name = file.filename().string();
        int w = -1, h = -1;
        const size_t at = name.rfind('-');
        ASSERT_NE(at, std::string::npos) << name;
        ASSERT_EQ(std::sscanf(name.c_str() + at + 1, "%dx%d", &w, &h), 2) << name;
        bool found = false;
        for (const std::string& svg : svgs) {
            found = found || RasterCache::EntryName(Bytes(svg), w, h) == name;
        }
        EXPECT_TRUE(found) << name << " matches no picture: rerun tools/perf/make_rasters.sh";
    }
}
