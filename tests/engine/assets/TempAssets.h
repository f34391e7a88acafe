// A throw-away assets root and data directory for one test, restored afterwards.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/InstalledContent.h"
#include "engine/base/Paths.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Builds a unique directory tree under the system temp path, points the engine's asset and data
// paths at it and reloads the assets. Files written after construction may need another reload by
// the test.
class TempAssets {
public:
    TempAssets() {
        // The process id separates parallel test processes and the counter separates instances
        // within one, giving names such as assets-test-4321-0.
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("assets-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(assets());
        std::filesystem::create_directories(data());
        oldAssets_ = engine::Paths::AssetsDir();
        engine::Paths::SetAssetsDir(assets());
        engine::Paths::SetDataDir(data());
        engine::Assets::Reload();
    }
    ~TempAssets() {
        // The engine leaves the temporary root before its files are deleted.
        engine::Paths::SetAssetsDir(oldAssets_);
        engine::Assets::Reload();
        std::filesystem::remove_all(root_);
    }

    std::filesystem::path assets() const { return root_ / "assets"; }
    std::filesystem::path data() const { return root_ / "data"; }

    void Write(const std::string& relative, const std::string& text) const {
        const auto p = assets() / relative;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Write returns.
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    std::filesystem::path root_;
    std::filesystem::path oldAssets_;
};
