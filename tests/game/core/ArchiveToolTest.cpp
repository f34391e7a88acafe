// The archive command, called directly and judged by the platform's own serializer (the oracle in
// tools/nrbf-oracle, run with mono when it is installed).
#include "game/core/ArchiveTool.h"

#include "ArchiveTestUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "game/core/ArchiveJson.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameMgr.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace archivetest;
namespace fs = std::filesystem;

namespace {

// Runs the archive command on the fixture archives and compares exit codes and output with the
// expected JSON, then has a second, independent reader check the files the command and the game
// write. The command is called in-process with string streams, while external programs go through
// a shell pipe, and both give their result as a ToolRun. The oracle is located or built on first
// use, and the tests that need it skip when there is none. Files go to one temporary folder per
// process. The last test also uses the process-wide managers, paths and log, and resets the
// managers and the log sink by hand because it has no fixture.
struct ToolRun {
    int code;
    std::string out, err;
};

// Puts the command name in front, as argv[0], so Tool({"dump", path}) passes an argc of 3. The
// pointers are taken only after that insert, since growing the vector could move the strings, and
// they stay valid because args is this function's own copy.
ToolRun Tool(std::vector<std::string> args) {
    args.insert(args.begin(), "archive");
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    std::ostringstream out, err;
    const int code = RunArchiveTool(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// Created on the first call and shared by the tests of this process, so they tell their files
// apart by suffixes such as .copy.save and .oracle.save.
fs::path TempDir() {
    static const fs::path dir = [] {
        fs::path d =
            fs::path(::testing::TempDir()) / ("archive-tool-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Runs a shell command with a time limit; its standard output and exit status.
ToolRun Shell(const std::string& command) {
    // The -1 stays if the pipe cannot be opened. Standard error is discarded by the redirection,
    // so err is empty in these results.
    ToolRun r{-1, {}, {}};
    FILE* pipe = ::popen(("timeout 120 " + command + " 2>/dev/null").c_str(), "r");
    if (!pipe) {
        return r;
    }
    std::array<char, 4096> buf;
    size_t n;
    // Reads to the end of the output before closing, so a program that prints more than the pipe
    // holds is not cut off.
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) {
        r.out.append(buf.data(), n);
    }
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not an exit code: a normal exit with 3 becomes 3, and an end
    // by signal becomes -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The inner sh is needed because "command" is a shell builtin, while timeout can start only a
// program.
bool OnPath(const char* tool) {
    return Shell(std::string("sh -c 'command -v ") + tool + "'").code == 0;
}

// The oracle program: $NRBF_ORACLE_DIR/nrbf-oracle.exe when set, else built once with mcs from
// the repository's sources into a temporary folder. Empty when it cannot be had.
std::string Oracle() {
    // An empty result is cached too, so a failed build is not tried again by the next test.
    static const std::string exe = []() -> std::string {
        // Once the variable is set it decides alone: if the program is not in that folder, the
        // result is empty and nothing is built.
        if (const char* dir = std::getenv("NRBF_ORACLE_DIR")) {
            const fs::path p = fs::path(dir) / "nrbf-oracle.exe";
            return fs::exists(p) ? p.string() : std::string();
        }
        if (!OnPath("mono") || !OnPath("mcs")) {
            return {};
        }
        const fs::path src = fs::path(GAME_SOURCE_DIR) / "tools" / "nrbf-oracle";
        const fs::path out = TempDir() / "oracle";
        fs::create_directories(out);
        // The library's file name gives the assembly name the archives carry.
        const std::string lib = (out / "Assembly-CSharp.dll").string();
        const std::string exePath = (out / "nrbf-oracle.exe").string();
        // The library comes first because the program is compiled against it. If it fails, the ||
        // skips the second compilation.
        if (Shell("mcs -target:library -out:" + lib + " " + (src / "Records.cs").string()).code !=
                0 ||
            Shell("mcs -out:" + exePath + " -r:" + lib + " " + (src / "NrbfOracle.cs").string() +
                  " " + (src / "Cases.cs").string())
                    .code != 0) {
            return {};
        }
        return exePath;
    }();
    return exe;
}

} // namespace

TEST(ArchiveTool, DumpPrintsTheCanonicalJson) {
    for (const char* name : ValidCases) {
        ToolRun r = Tool({"dump", FixturePath(std::string(name) + ".save")});
        EXPECT_EQ(r.code, 0) << name;
        EXPECT_EQ(r.out, ReadText(FixturePath(std::string(name) + ".expected.json"))) << name;
    }
}

TEST(ArchiveTool, DumpRejectsWhatIsNotAGameData) {
    for (const char* name : RejectedCases) {
        ToolRun r = Tool({"dump", FixturePath(std::string(name) + ".save")});
        // Code 3 stands for an archive that was found but rejected, as opposed to code 2 for a
        // wrong call.
        EXPECT_EQ(r.code, 3) << name;
        EXPECT_TRUE(r.out.starts_with("ERROR: ")) << r.out;
        // The error has to be a single line of printable ASCII, whatever bytes the damaged archive
        // holds.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_TRUE(std::all_of(r.out.begin(), r.out.end(),
                                [](char c) { return c == '\n' || (c >= 0x20 && c < 0x7F); }));
    }
    EXPECT_TRUE(
        Tool({"dump", FixturePath("audio-root.save")}).out.starts_with("ERROR: WrongRootType: "));
}

TEST(ArchiveTool, UsageErrors) {
    // In order: no command, dump without a file, copy without a destination, an unknown command,
    // and a file that does not exist. The last counts as a wrong call, not as a rejected archive.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{},
                                               {"dump"},
                                               {"copy", FixturePath("v3-lategame.save")},
                                               {"list"},
                                               {"dump", (TempDir() / "missing.save").string()}}) {
        ToolRun r = Tool(args);
        EXPECT_EQ(r.code, 2);
        // Usage messages go to the error stream, whereas a rejected archive is reported on
        // standard output.
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(ArchiveTool, CopyKeepsTheGraph) {
    for (const char* name : ValidCases) {
        const fs::path out = TempDir() / (std::string(name) + ".copy.save");
        ASSERT_EQ(Tool({"copy", FixturePath(std::string(name) + ".save"), out.string()}).code, 0);
        // Compares the graph through dump, not the bytes, so the copy may be laid out differently
        // from its source.
        ToolRun dump = Tool({"dump", out.string()});
        EXPECT_EQ(dump.code, 0);
        EXPECT_EQ(dump.out, ReadText(FixturePath(std::string(name) + ".expected.json"))) << name;
    }
    ToolRun bad = Tool({"copy", FixturePath("flip-strlen.save"), (TempDir() / "x.save").string()});
    EXPECT_EQ(bad.code, 3);
    // A rejected source must not leave a destination file behind.
    EXPECT_FALSE(fs::exists(TempDir() / "x.save"));
}

TEST(ArchiveTool, OracleReadsWhatCopyWrote) {
    const std::string oracle = Oracle();
    if (oracle.empty()) {
        GTEST_SKIP() << "mono and mcs are not installed (or NRBF_ORACLE_DIR is wrong)";
    }
    for (const char* name : ValidCases) {
        const fs::path out = TempDir() / (std::string(name) + ".oracle.save");
        ASSERT_EQ(Tool({"copy", FixturePath(std::string(name) + ".save"), out.string()}).code, 0);
        // The copy is read by the other implementation and held to the same expected JSON, so an
        // error shared by our reader and writer would still show.
        ToolRun dump = Shell("mono " + oracle + " dump " + out.string());
        EXPECT_EQ(dump.code, 0) << name << ": " << dump.out;
        EXPECT_EQ(dump.out, ReadText(FixturePath(std::string(name) + ".expected.json"))) << name;
    }
}

TEST(ArchiveTool, OracleReadsWhatTheGameSaves) {
    const std::string oracle = Oracle();
    if (oracle.empty()) {
        GTEST_SKIP() << "mono and mcs are not installed (or NRBF_ORACLE_DIR is wrong)";
    }
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Paths::SetDataDir(TempDir() / "data");
    fs::remove_all(TempDir() / "data");
    ArchiveMgr::ResetForTests();
    GameMgr::ResetForTests();
    // A migrated old archive and a late game with non-finite floats, as the game saves them.
    for (const char* name : {"v0-tenroles.save", "v3-lategame.save"}) {
        fs::copy_file(FixturePath(name), ArchiveMgr::ArchivePath(),
                      fs::copy_options::overwrite_existing);
        // Hands the graph to GameMgr before saving, as in play, so the file includes what
        // SetGameData changes in it.
        ArchiveMgr::instance().LoadGame([](GameData& d) { GameMgr::instance().SetGameData(d); });
        ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
        ToolRun ours = Tool({"dump", ArchiveMgr::ArchivePath().string()});
        ToolRun dump = Shell("mono " + oracle + " dump " + ArchiveMgr::ArchivePath().string());
        EXPECT_EQ(dump.code, 0) << name << ": " << dump.out;
        // Compared with our own dump, not the fixture's JSON, because the graph may have changed
        // between loading and saving.
        EXPECT_EQ(dump.out, ours.out) << name;
        // Both readers could agree on a non-finite number, so the text is searched for one as
        // well.
        EXPECT_EQ(dump.out.find("NaN"), std::string::npos);
        EXPECT_EQ(dump.out.find("Infinity"), std::string::npos);
    }
    // The managers and the log sink outlive this test, so later tests in the process would inherit
    // its graph and its silent log.
    ArchiveMgr::ResetForTests();
    GameMgr::ResetForTests();
    engine::Log::SetSink({});
}
