// RasterCache: file names, the run-length pixel format, reading and writing.
//
// File layout (in the machine's byte order: the cache never leaves the device): "SVGR", format
// version, raster width and height, the source's hash and length, the size asked for, then the
// pixels row by row as packets: a 32-bit word n, then either n & 0x7fffffff pixels (high bit clear)
// or one pixel repeated n & 0x7fffffff times (high bit set). Flat vector art is mostly long runs,
// so files are small and read at memory speed.
#include "engine/render/RasterCache.h"

#include "engine/base/Paths.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

constexpr char kMagic[4] = {'S', 'V', 'G', 'R'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kRunBit = 0x80000000u;

std::filesystem::path& Dir() {
    static std::filesystem::path dir;
    return dir;
}

// FNV-1a, 64 bits: a change anywhere in the file changes the key.
uint64_t Hash(std::span<const uint8_t> bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

struct Header {
    char magic[4];
    uint32_t version;
    uint32_t width;
    uint32_t height;
    uint64_t hash;
    uint64_t length;
    int32_t askedWidth;
    int32_t askedHeight;
};
static_assert(sizeof(Header) == 40, "the header is written as it lies in memory");

std::string Name(uint64_t hash, size_t length, int width, int height) {
    char name[96];
    std::snprintf(name, sizeof name, "%016llx-%zu-%dx%d.raster",
                  static_cast<unsigned long long>(hash), length, width, height);
    return name;
}

void Encode(const uint32_t* px, size_t count, std::vector<uint32_t>& out) {
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && px[i + run] == px[i] && run < 0x7fffffff) {
            ++run;
        }
        if (run >= 3) {
            out.push_back(kRunBit | static_cast<uint32_t>(run));
            out.push_back(px[i]);
            i += run;
            continue;
        }
        // Literals up to the next run of three.
        const size_t start = i;
        while (i < count && i - start < 0x7fffffff) {
            if (i + 2 < count && px[i] == px[i + 1] && px[i] == px[i + 2]) {
                break;
            }
            ++i;
        }
        out.push_back(static_cast<uint32_t>(i - start));
        out.insert(out.end(), px + start, px + i);
    }
}

bool Decode(const uint32_t* in, size_t words, uint32_t* px, size_t count) {
    size_t w = 0;
    size_t i = 0;
    while (w < words && i < count) {
        const uint32_t n = in[w++] & ~kRunBit;
        const bool run = (in[w - 1] & kRunBit) != 0;
        if (n == 0 || n > count - i) {
            return false;
        }
        if (run) {
            if (w >= words) {
                return false;
            }
            const uint32_t p = in[w++];
            std::fill(px + i, px + i + n, p);
        } else {
            if (n > words - w) {
                return false;
            }
            std::memcpy(px + i, in + w, n * sizeof(uint32_t));
            w += n;
        }
        i += n;
    }
    return i == count && w == words;
}

// Reads one entry; nullptr when it is missing or does not check out.
SDL_Surface* Read(const std::filesystem::path& file, uint64_t hash, size_t length, int width,
                  int height) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) {
        return nullptr;
    }
    std::vector<uint32_t> words;
    Header h{};
    bool ok = std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, kMagic, 4) == 0 &&
              h.version == kVersion && h.hash == hash && h.length == length &&
              h.askedWidth == width && h.askedHeight == height && h.width > 0 && h.height > 0 &&
              h.width <= 16384 && h.height <= 16384;
    if (ok) {
        std::fseek(f, 0, SEEK_END);
        const long end = std::ftell(f);
        const long body = end - static_cast<long>(sizeof h);
        ok = body > 0 && body % 4 == 0 && std::fseek(f, sizeof h, SEEK_SET) == 0;
        if (ok) {
            words.resize(static_cast<size_t>(body) / 4);
            ok = std::fread(words.data(), 4, words.size(), f) == words.size();
        }
    }
    std::fclose(f);
    if (!ok) {
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(h.width), static_cast<int>(h.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        return nullptr;
    }
    bool decoded = s->pitch == s->w * 4 &&
                   Decode(words.data(), words.size(), static_cast<uint32_t*>(s->pixels),
                          static_cast<size_t>(h.width) * h.height);
    if (!decoded) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

} // namespace

void RasterCache::SetDirectory(std::filesystem::path dir) {
    Dir() = std::move(dir);
}

const std::filesystem::path& RasterCache::Directory() {
    return Dir();
}

std::string RasterCache::EntryName(std::span<const uint8_t> svg, int width, int height) {
    return Name(Hash(svg), svg.size(), width, height);
}

SDL_Surface* RasterCache::Load(std::span<const uint8_t> svg, int width, int height) {
    if (Dir().empty()) {
        return nullptr;
    }
    const uint64_t hash = Hash(svg);
    const std::string name = Name(hash, svg.size(), width, height);
    if (SDL_Surface* s = Read(Dir() / name, hash, svg.size(), width, height)) {
        return s;
    }
    return Read(Paths::AssetsDir() / "raster" / name, hash, svg.size(), width, height);
}

void RasterCache::Store(std::span<const uint8_t> svg, int width, int height, SDL_Surface* pixels) {
    if (Dir().empty() || pixels == nullptr ||
        static_cast<int64_t>(pixels->w) * pixels->h < MinPixels) {
        return;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) {
        return;
    }
    std::vector<uint32_t> words;
    if (argb->pitch != argb->w * 4) {
        SDL_FreeSurface(argb);
        return;
    }
    SDL_LockSurface(argb);
    Encode(static_cast<const uint32_t*>(argb->pixels), static_cast<size_t>(argb->w) * argb->h,
           words);
    SDL_UnlockSurface(argb);
    const uint64_t hash = Hash(svg);
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kVersion;
    h.width = static_cast<uint32_t>(argb->w);
    h.height = static_cast<uint32_t>(argb->h);
    h.hash = hash;
    h.length = svg.size();
    h.askedWidth = width;
    h.askedHeight = height;
    SDL_FreeSurface(argb);

    std::error_code ec;
    std::filesystem::create_directories(Dir(), ec);
    const std::filesystem::path file = Dir() / Name(hash, svg.size(), width, height);
    // A name of this process's own, so two games on one directory never write into one file.
    std::filesystem::path temp = file;
    temp += ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        return;
    }
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 &&
              std::fwrite(words.data(), 4, words.size(), f) == words.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temp, file, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
    }
}

} // namespace engine
