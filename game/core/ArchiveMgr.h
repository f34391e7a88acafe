// Owns the save graph and its file, gamesave.save in the private data directory.
//
// Saving is atomic: the archive is written to a temporary file created fresh beside it, synced,
// read back, and renamed over the old one, which is kept as gamesave.save.bak. What the reader
// would reject is never written, the backup only ever holds an archive that reads back, and a save
// whose bytes equal the archive on disk writes nothing. A failed save leaves the old archive and
// its backup whole and is logged, never thrown. Once the first save of a game is done, a save of
// the same shape allocates nothing: the encoder, the read-back check (which decodes into a graph of
// records kept for it), the file buffers and the paths all keep their memory. An archive that
// cannot be read is renamed aside (gamesave.save.bad-<unix time>) so no later save destroys it, and
// a readable backup is preferred over a fresh graph. The game's periodic saves leave the file half
// to a writer thread (SaveGameInBackground), so a slow disk never holds a frame.
#pragma once

#include "game/core/GameData.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class ArchiveCodec;

class ArchiveMgr {
public:
    // The tutorial guide manager's guide in progress and its step.
    struct GuideProgress {
        int32_t guideId = 0;
        int32_t step = 0;
    };

    // Archives larger than this are treated as unreadable (a late-game archive is about 11 KB).
    static constexpr uintmax_t MaxArchiveBytes = 4u << 20;

    static ArchiveMgr& instance();
    // Drops the instance and its graph; the next instance() starts empty. For tests.
    static void ResetForTests();

    // Reads the archive (or its backup, or makes a new graph) and calls complete with it, before
    // returning. complete may be empty. Then prepares the saves of that graph.
    void LoadGame(const std::function<void(GameData&)>& complete = {});

    // Writes the current graph. Returns false, after logging why, when it was not saved (a value
    // the reader would reject, a write that failed or did not read back); the previous archive
    // and its backup are then untouched.
    bool SaveGame();
    // The same save with its file half (write, read back, backup, rename, the disk's flushes)
    // on a writer thread, so that the disk never holds a frame: the graph is encoded and
    // checked here, and false (logged) means it was not handed over. A save handed over while
    // another waits replaces it (the newest state wins). The outcome comes from TakeWriteResult;
    // SaveGame and LoadGame first wait for the writer.
    bool SaveGameInBackground();
    // The outcome of the background writes finished since the last call (false when one of them
    // failed), or nothing.
    std::optional<bool> TakeWriteResult();
    // Returns once no background write waits or runs.
    void WaitForWriter();

    // Whether the last LoadGame made a new graph (no archive, or none that reads): a first start.
    bool isNewGame() const { return newGame_; }

    // The current graph; null before LoadGame.
    GameData* gameData() { return data_.get(); }
    // Replaces the current graph (tests and tools).
    void SetGameData(std::unique_ptr<GameData> data) { data_ = std::move(data); }

    // Where the guide step rewrite on save looks: the guide manager's state and restricted mode.
    // Until both are set the rewrite is skipped.
    void SetGuideHooks(std::function<std::optional<GuideProgress>()> guide,
                       std::function<bool()> isShield);

    static std::filesystem::path ArchivePath();
    static std::filesystem::path BackupPath();

    ~ArchiveMgr();

private:
    ArchiveMgr();
    bool newGame_ = false;

    // The graph in the file at path, or null with the reason in error.
    static std::unique_ptr<GameData> ReadArchive(const std::filesystem::path& path,
                                                 std::string& error);
    static void MoveAside(const std::filesystem::path& path);
    // The decoder of a read-back check and the records it decodes into; one per thread.
    struct ReadBack {
        ArchiveCodec* codec = nullptr;
        GameData* graph = nullptr;
        std::string error;
    };
    // Empty when bytes decode as an archive, else why not.
    static std::string CheckReadsBack(ReadBack& check, const std::vector<uint8_t>& bytes);
    // Encodes the graph into buffer_ and checks that it reads back; false (logged) when not.
    bool EncodeForSave();
    // The file half of a save: bytes (already checked) become the archive.
    bool WriteArchive(const std::vector<uint8_t>& bytes, ReadBack& check);
    void WriterLoop();
    void RewriteGuideStep();
    // Logs the members whose non-finite values were saved as defaults, when they are not the
    // ones the last save logged (the records keep their values, so every save meets them).
    void LogReplaced();
    // Brings the cached paths up to the data directory in use.
    void UpdatePaths();
    // Runs a save's encode and read-back check once, writing nothing, so that what saves of this
    // graph's shape need is made at load and the first save of a session allocates as little as
    // the later ones.
    void PrepareSaves();

    std::unique_ptr<GameData> data_;
    // Reused by every save: the new archive, the one on disk, the temporary file read back, and
    // the last bytes this manager wrote and verified.
    std::vector<uint8_t> buffer_;
    std::vector<uint8_t> disk_;
    std::vector<uint8_t> readBack_;
    std::vector<uint8_t> verified_;
    std::unique_ptr<ArchiveCodec> codec_;
    std::unique_ptr<GameData> checked_ = std::make_unique<GameData>(); // the read-back decode
    ReadBack check_;
    std::vector<const char*> replaced_;
    std::vector<const char*> loggedReplaced_;
    // The paths of the data directory dir_: archive, backup, temporary file.
    std::filesystem::path dir_;
    std::filesystem::path archive_;
    std::filesystem::path backup_;
    std::filesystem::path temp_;
    // The writer thread (started by the first background save) and what it shares with the
    // saving thread: the bytes handed over, the ones being written, and the outcome.
    std::thread writer_;
    std::mutex writerMutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<uint8_t> pending_;
    std::vector<uint8_t> writing_;
    bool pendingReady_ = false;
    bool writerBusy_ = false;
    bool stopWriter_ = false;
    std::atomic<int> writeResult_{-1}; // -1 nothing new, 0 a write failed, 1 written
    // The writer's own read-back check (of an archive on disk it did not write itself).
    std::unique_ptr<ArchiveCodec> writerCodec_;
    std::unique_ptr<GameData> writerChecked_;
    ReadBack writerCheck_;
    std::function<std::optional<GuideProgress>()> guide_;
    std::function<bool()> isShield_;
};
