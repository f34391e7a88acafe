// One game per data directory: a lock on a file inside it, held for the life of the process, so
// a second instance on the same folder cannot overwrite the first one's saves.
#pragma once

#include <filesystem>
#include <string>

class InstanceLock {
public:
    // Tries to take the lock of dir (creating dir and its lock file when missing).
    explicit InstanceLock(const std::filesystem::path& dir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held, one line for the player; empty when it is.
    const std::string& message() const { return message_; }

    static constexpr const char* FileName = "game.lock";

private:
    int fd_ = -1;
    std::string message_;
};
