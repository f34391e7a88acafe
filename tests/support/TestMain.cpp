// The main of every test binary: gives each test process a temporary folder of its own.
//
// ctest runs every test case in its own process, many at once. Tests put their scratch files under
// std::filesystem::temp_directory_path(); pointing TMPDIR at a fresh folder per process means two
// cases that pick the same file name can never meet, and the folder goes when the process ends.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/game-test-XXXXXX";
    const bool own = mkdtemp(pattern.data()) != nullptr;
    if (own) {
        setenv("TMPDIR", pattern.c_str(), 1);
    }
    const pid_t owner = getpid(); // forked children must not remove the parent's folder

    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    if (own && getpid() == owner) {
        std::error_code ec;
        std::filesystem::remove_all(pattern, ec);
    }
    return result;
}
