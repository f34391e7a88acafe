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

// Reads the whole file at path into out when it is a regular file no larger than limit. False
// when it cannot. out keeps its capacity, so a file of a size read before allocates nothing.
bool ReadWhole(const fs::path& path, uintmax_t limit, std::vector<uint8_t>& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
              static_cast<uintmax_t>(st.st_size) <= limit;
    if (ok) {
        out.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            ok = n > 0;
            done += ok ? static_cast<size_t>(n) : 0;
        }
    }
    ::close(fd);
    return ok;
}

// Creates the temporary file fresh: a stale one (or a link of that name) is removed first and
// never opened through, so a save writes nowhere but inside the data directory.
int CreateFresh(const fs::path& temp) {
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        return -1;
    }
    return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Writes bytes to temp and syncs it. Returns an empty string or what failed; on failure the
// temporary file is gone.
std::string WriteTemp(const fs::path& temp, const std::vector<uint8_t>& bytes) {
    const int fd = CreateFresh(temp);
    if (fd < 0) {
        return Errno("cannot create the temporary file");
    }
    std::string error;
    size_t done = 0;
    while (done < bytes.size() && error.empty()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) {
            error = Errno("write failed");
        } else if (n == 0) {
            error = "write failed: nothing written";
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
    }
    return error;
}

void SyncDirectory(const fs::path& dir) {
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace

ArchiveMgr::ArchiveMgr() : codec_(std::make_unique<ArchiveCodec>()) {
    check_.codec = codec_.get();
    check_.graph = checked_.get();
}

ArchiveMgr::~ArchiveMgr() {
    // What was handed over is written before the writer ends.
    if (writer_.joinable()) {
        {
            std::lock_guard lock(writerMutex_);
            stopWriter_ = true;
        }
        wake_.notify_one();
        writer_.join();
    }
}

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
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path, MaxArchiveBytes, bytes)) {
        error = "cannot read " + path.filename().string();
        return nullptr;
    }
    try {
        ArchiveReadResult result = ArchiveCodec::Read(bytes);
        if (!result.data) {
            error = result.errorType + ": " + result.error;
        }
        return std::move(result.data);
    } catch (const std::exception& e) {
        // Out of memory, or anything else the decoder did not expect: unreadable, not fatal.
        error = std::string("the archive could not be decoded: ") + e.what();
        return nullptr;
    }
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
    WaitForWriter();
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
    newGame_ = !data_;
    if (!data_) {
        data_ = std::make_unique<GameData>();
    }
    if (complete) {
        complete(*data_);
    }
    PrepareSaves();
}

void ArchiveMgr::PrepareSaves() {
    UpdatePaths();
    try {
        buffer_.clear();
        replaced_.clear();
        codec_->Encode(*data_, buffer_, ArchiveCodec::Floats::Finite, &replaced_);
        CheckReadsBack(check_, buffer_);
    } catch (const std::exception&) {
        // The save that meets it says why.
    }
    // Room for an archive that grows a little; the vectors grow further if it grows more.
    const size_t room = buffer_.size() + buffer_.size() / 4;
    for (std::vector<uint8_t>* bytes :
         {&buffer_, &disk_, &readBack_, &verified_, &pending_, &writing_}) {
        bytes->reserve(room);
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

void ArchiveMgr::UpdatePaths() {
    const fs::path& dir = engine::Paths::DataDir();
    if (!archive_.empty() && dir.native() == dir_.native()) {
        return;
    }
    WaitForWriter(); // it writes to the old paths
    dir_ = dir;
    archive_ = ArchivePath();
    backup_ = BackupPath();
    temp_ = fs::path(archive_).concat(".tmp");
}

void ArchiveMgr::LogReplaced() {
    if (replaced_ == loggedReplaced_) {
        return;
    }
    for (const char* member : replaced_) {
        engine::Log::Warning(std::string("gamesave: ") + member +
                             " was not finite; saved its default");
    }
    loggedReplaced_ = replaced_;
}

bool ArchiveMgr::EncodeForSave() {
    if (!data_) {
        engine::Log::Error("gamesave not written: no game data loaded");
        return false;
    }
    RewriteGuideStep();
    try {
        buffer_.clear();
        replaced_.clear();
        codec_->Encode(*data_, buffer_, ArchiveCodec::Floats::Finite, &replaced_);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("gamesave not written: ") + e.what());
        return false;
    }
    LogReplaced();
    // What the reader cannot take back is never written.
    if (std::string error = CheckReadsBack(check_, buffer_); !error.empty()) {
        engine::Log::Error("gamesave not written: the archive would not read back: " + error);
        return false;
    }
    UpdatePaths();
    return true;
}

bool ArchiveMgr::SaveGame() {
    WaitForWriter();
    return EncodeForSave() && WriteArchive(buffer_, check_);
}

bool ArchiveMgr::SaveGameInBackground() {
    if (!EncodeForSave()) {
        return false;
    }
    std::lock_guard lock(writerMutex_);
    // Swapped, not copied: both buffers keep their room, so a handover allocates nothing.
    pending_.swap(buffer_);
    pendingReady_ = true;
    if (!writer_.joinable()) {
        writerCodec_ = std::make_unique<ArchiveCodec>();
        writerChecked_ = std::make_unique<GameData>();
        writerCheck_.codec = writerCodec_.get();
        writerCheck_.graph = writerChecked_.get();
        writing_.reserve(pending_.capacity());
        writer_ = std::thread([this] { WriterLoop(); });
    }
    wake_.notify_one();
    return true;
}

std::optional<bool> ArchiveMgr::TakeWriteResult() {
    const int result = writeResult_.exchange(-1);
    if (result < 0) {
        return std::nullopt;
    }
    return result == 1;
}

void ArchiveMgr::WaitForWriter() {
    std::unique_lock lock(writerMutex_);
    idle_.wait(lock, [this] { return !pendingReady_ && !writerBusy_; });
}

void ArchiveMgr::WriterLoop() {
    std::unique_lock lock(writerMutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pendingReady_ || stopWriter_; });
        if (!pendingReady_) {
            return; // stopping, and nothing is left to write
        }
        writing_.swap(pending_);
        pendingReady_ = false;
        writerBusy_ = true;
        lock.unlock();
        bool written = false;
        try {
            written = WriteArchive(writing_, writerCheck_);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("gamesave not written: ") + e.what());
        }
        lock.lock();
        writerBusy_ = false;
        // A failure stays reported until it is taken, even when a later write succeeds.
        int expected = -1;
        if (!writeResult_.compare_exchange_strong(expected, written ? 1 : 0) && !written) {
            writeResult_.store(0);
        }
        idle_.notify_all();
    }
}

bool ArchiveMgr::WriteArchive(const std::vector<uint8_t>& bytes, ReadBack& check) {
    const fs::path& path = archive_;
    const fs::path& backup = backup_;
    // The archive on disk, if it is one: equal bytes need no write; an archive that reads back
    // becomes the backup, anything else leaves the backup as it is.
    const bool current = ReadWhole(path, MaxArchiveBytes, disk_);
    if (current && disk_ == bytes) {
        return true;
    }
    const bool currentGood =
        current && (disk_ == verified_ || CheckReadsBack(check, disk_).empty());

    const fs::path& temp = temp_;
    if (std::string error = WriteTemp(temp, bytes); !error.empty()) {
        engine::Log::Error("gamesave not written: " + error);
        return false;
    }
    // The bytes on disk, read back: a file that does not hold what was written is never renamed.
    if (!ReadWhole(temp, MaxArchiveBytes, readBack_) || readBack_ != bytes) {
        ::unlink(temp.c_str());
        engine::Log::Error("gamesave not written: the temporary file does not read back");
        return false;
    }
    if (currentGood) {
        // A hard link keeps the archive in place until the rename, so there is no moment without
        // one; a copy serves where links are not supported.
        std::error_code ec;
        if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
            ec.assign(errno, std::generic_category());
        } else if (::link(path.c_str(), backup.c_str()) != 0) {
            fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec);
        }
        if (ec) {
            engine::Log::Warning("gamesave backup not made: " + ec.message());
        }
    } else if (std::error_code ec; fs::exists(path, ec)) {
        engine::Log::Warning("gamesave on disk does not read back; the backup is kept as it is");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string error = Errno("rename failed");
        ::unlink(temp.c_str());
        engine::Log::Error("gamesave not written: " + error);
        return false;
    }
    SyncDirectory(dir_);
    verified_ = bytes;
    return true;
}

std::string ArchiveMgr::CheckReadsBack(ReadBack& check, const std::vector<uint8_t>& bytes) {
    try {
        std::string errorType;
        check.error.clear();
        if (check.codec->Decode(bytes, *check.graph, errorType, check.error)) {
            return {};
        }
        return errorType + ": " + check.error;
    } catch (const std::exception& e) {
        return e.what();
    }
}
