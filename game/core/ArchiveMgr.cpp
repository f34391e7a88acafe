// Loading and saving the archive.
#include "game/core/ArchiveMgr.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/WallClock.h"
#include "game/core/ArchiveCodec.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<ArchiveMgr>& Instance() {
    static std::unique_ptr<ArchiveMgr> instance;
    return instance;
}

std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Writes bytes to path through a synced temporary file and an atomic rename; the old file, if
// any, becomes backup. Returns an empty string or what failed.
std::string WriteAtomically(const fs::path& path, const fs::path& backup,
                            const std::vector<uint8_t>& bytes) {
    const fs::path temp = fs::path(path).concat(".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Errno("cannot create the temporary file");
    }
    std::string error;
    size_t done = 0;
    while (done < bytes.size() && error.empty()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) {
            error = Errno("write failed");
        } else if (n > 0) {
            done += static_cast<size_t>(n);
        }
    }
    if (error.empty() && ::fsync(fd) != 0) {
        error = Errno("sync failed");
    }
    if (::close(fd) != 0 && error.empty()) {
        error = Errno("close failed");
    }
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    // Keep the previous archive: a hard link leaves the archive in place until the rename, so
    // there is no moment without one; a copy serves where links are not supported.
    std::error_code ec;
    if (fs::exists(path, ec)) {
        fs::remove(backup, ec);
        fs::create_hard_link(path, backup, ec);
        if (ec) {
            fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec);
        }
        if (ec) {
            engine::Log::Warning("gamesave backup not made: " + ec.message());
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Errno("rename failed");
        ::unlink(temp.c_str());
        return error;
    }
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

} // namespace

ArchiveMgr& ArchiveMgr::instance() {
    auto& instance = Instance();
    if (!instance) {
        instance.reset(new ArchiveMgr());
    }
    return *instance;
}

void ArchiveMgr::ResetForTests() {
    Instance().reset();
}

fs::path ArchiveMgr::ArchivePath() {
    return engine::Paths::DataDir() / "gamesave.save";
}

fs::path ArchiveMgr::BackupPath() {
    return engine::Paths::DataDir() / "gamesave.save.bak";
}

void ArchiveMgr::SetGuideHooks(std::function<std::optional<GuideProgress>()> guide,
                               std::function<bool()> isShield) {
    guide_ = std::move(guide);
    isShield_ = std::move(isShield);
}

std::unique_ptr<GameData> ArchiveMgr::ReadArchive(const fs::path& path, std::string& error) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return nullptr;
    }
    if (size > MaxArchiveBytes) {
        error = "the archive is " + std::to_string(size) + " bytes, more than an archive can be";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.filename().string();
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (static_cast<uintmax_t>(in.gcount()) != size) {
        error = "cannot read " + path.filename().string();
        return nullptr;
    }
    ArchiveReadResult result = ArchiveCodec::Read(bytes);
    if (!result.data) {
        error = result.errorType + ": " + result.error;
    }
    return std::move(result.data);
}

void ArchiveMgr::MoveAside(const fs::path& path) {
    const std::string stamp = std::to_string(engine::WallClock::UtcNow().ClockUnixSeconds());
    fs::path aside = fs::path(path).concat(".bad-" + stamp);
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec) && n < 100; ++n) {
        aside = fs::path(path).concat(".bad-" + stamp + "-" + std::to_string(n));
    }
    fs::rename(path, aside, ec);
    if (ec) {
        engine::Log::Warning("unreadable gamesave not moved aside: " + ec.message());
    } else {
        engine::Log::Warning("unreadable gamesave kept as " + aside.filename().string());
    }
}

void ArchiveMgr::LoadGame(const std::function<void(GameData&)>& complete) {
    const fs::path path = ArchivePath();
    const fs::path backup = BackupPath();
    std::error_code ec;
    data_.reset();
    if (!fs::exists(path, ec)) {
        engine::Log::Warning("gamesave not exsit");
    } else {
        std::string error;
        data_ = ReadArchive(path, error);
        if (!data_) {
            engine::Log::Warning("读取失败----" + error);
            MoveAside(path);
        }
    }
    if (!data_ && fs::exists(backup, ec)) {
        std::string error;
        data_ = ReadArchive(backup, error);
        if (data_) {
            engine::Log::Warning("gamesave restored from its backup " + backup.filename().string());
        } else {
            engine::Log::Warning("gamesave backup unreadable too: " + error);
        }
    }
    if (!data_) {
        data_ = std::make_unique<GameData>();
    }
    if (complete) {
        complete(*data_);
    }
}

void ArchiveMgr::RewriteGuideStep() {
    if (!guide_ || !isShield_ || !data_->playerVo) {
        return;
    }
    const std::optional<GuideProgress> guide = guide_();
    if (guide && guide->guideId == 1 && guide->step <= 2) {
        data_->playerVo->currentGuideLevel = isShield_() ? 3 : 5;
    }
}

bool ArchiveMgr::SaveGame() {
    if (!data_) {
        engine::Log::Error("gamesave not written: no game data loaded");
        return false;
    }
    RewriteGuideStep();
    std::vector<std::string> replaced;
    try {
        buffer_.clear();
        ArchiveCodec::Write(*data_, buffer_, ArchiveCodec::Floats::Finite, &replaced);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("gamesave not written: ") + e.what());
        return false;
    }
    for (const std::string& member : replaced) {
        engine::Log::Warning("gamesave: " + member + " was not finite; saved its default");
    }
    const std::string error = WriteAtomically(ArchivePath(), BackupPath(), buffer_);
    if (!error.empty()) {
        engine::Log::Error("gamesave not written: " + error);
        return false;
    }
    return true;
}
