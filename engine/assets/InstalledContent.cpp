// The installed downloadable content and the atomic switch to a new set.
#include "engine/assets/InstalledContent.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"

#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace {

// Keeps one process-wide manifest, read from installed.json on first use, that ties asset paths to
// files named by their SHA-256. Locate consults it before falling back to the built-in assets.
// Install replaces it in a fixed order: check every listed file, write the manifest to disk,
// update the copy in memory, then prune what is no longer referenced.
struct State {
    bool loaded = false;
    ContentManifest manifest;
};

State& Current() {
    static State s;
    return s;
}

std::filesystem::path ManifestPath() {
    return InstalledContent::Root() / "installed.json";
}

void Load() {
    State& s = Current();
    if (s.loaded) {
        return;
    }
    // Set before reading, so a missing or unparsable file counts as loaded with an empty manifest
    // and is not retried on each lookup until Reload.
    s.loaded = true;
    s.manifest = {};
    std::ifstream in(ManifestPath(), std::ios::binary);
    if (!in) {
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (auto m = ContentManifest::Parse(text.str(), &error)) {
        s.manifest = std::move(*m);
    } else {
        Log::Error("content: installed manifest unreadable (" + error + "), using built-in assets");
    }
}

// Writes `text` to `target` through a synced temporary file and a rename, so a crash leaves
// either the old file or the new one.
bool WriteAtomically(const std::filesystem::path& target, const std::string& text) {
    // The temporary file sits beside the target, which keeps the rename within one filesystem,
    // where it replaces the old file in one step.
    const std::filesystem::path tmp = target.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked: if 4096 of 10000 go out, the next pass resumes at
        // offset 4096.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) {
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, target, ec);
    return !ec;
}

} // namespace

std::filesystem::path InstalledContent::Root() {
    return Paths::DataDir() / "content";
}
std::filesystem::path InstalledContent::FilesDir() {
    return Root() / "files";
}
std::filesystem::path InstalledContent::BlobPath(std::string_view sha256) {
    return FilesDir() / std::string(sha256);
}

const ContentManifest& InstalledContent::Installed() {
    Load();
    return Current().manifest;
}

// Compares the length only and does not hash again, which keeps it cheap enough for Locate to call
// per lookup. A missing file sets ec and gives false.
bool InstalledContent::HasBlob(const ContentFile& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(BlobPath(file.sha256), ec);
    return !ec && int64_t(size) == file.size;
}

std::optional<std::filesystem::path> InstalledContent::Locate(std::string_view relativePath) {
    if (const ContentFile* f = Installed().FindFile(relativePath); f != nullptr && HasBlob(*f)) {
        return BlobPath(f->sha256);
    }
    std::error_code ec;
    std::filesystem::path builtIn = Paths::AssetsDir() / std::string(relativePath);
    if (std::filesystem::is_regular_file(builtIn, ec)) {
        return builtIn;
    }
    return std::nullopt;
}

bool InstalledContent::Install(const ContentManifest& next) {
    for (const auto& cat : next.catalogs) {
        for (const auto& f : cat.files) {
            if (!HasBlob(f)) {
                Log::Error("content: " + f.path +
                           " has not arrived whole; keeping installed content");
                return false;
            }
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(Root(), ec);
    if (!WriteAtomically(ManifestPath(), next.ToJson())) {
        Log::Error("content: could not write the installed manifest; keeping installed content");
        return false;
    }
    // Memory follows the disk: a failed write has already returned, so both still describe the old
    // set.
    Current().manifest = next;
    Current().loaded = true;
    // Drop files nothing refers to any more (and leftovers of interrupted downloads).
    std::set<std::string> keep;
    // Paths with identical content share one hash and so one file, which stays while a single
    // entry names it. An empty manifest keeps nothing.
    for (const auto& cat : next.catalogs) {
        for (const auto& f : cat.files) {
            keep.insert(f.sha256);
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(FilesDir(), ec)) {
        if (keep.count(entry.path().filename().string()) == 0) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
    return true;
}

// Only clears the flag; the file is read again at the next Installed call.
void InstalledContent::Reload() {
    Current().loaded = false;
}

} // namespace engine
