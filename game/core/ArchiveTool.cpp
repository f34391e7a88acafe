// The archive command.
#include "game/core/ArchiveTool.h"

#include "game/core/ArchiveCodec.h"
#include "game/core/ArchiveJson.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs the archive command in one pass: the arguments are checked, the input is loaded whole into
// memory and decoded to a graph, and only then do the two modes part. A failed decode counts as a
// result and goes to out, while usage and file errors go to err. An output file that cannot be
// written exits 1.
constexpr const char* Usage = "usage: archive dump FILE | archive copy IN OUT\n";

// One ASCII line: line breaks become spaces, other control and non-ASCII bytes \u00XX.
void ErrorLine(std::ostream& out, const std::string& type, const std::string& message) {
    std::string line = "ERROR: " + type + ": ";
    for (unsigned char c : message) {
        if (c == '\n' || c == '\r') {
            line += ' ';
        } else if (c < 0x20 || c > 0x7E) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            line += buf;
        } else {
            line += static_cast<char>(c);
        }
    }
    out << line << '\n';
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int RunArchiveTool(int argc, char** argv) {
    return RunArchiveTool(argc, argv, std::cout, std::cerr);
}

int RunArchiveTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // argc counts the command name, so past this check argv[2] exists, and argv[3] too for copy.
    if (!((mode == "dump" && argc == 3) || (mode == "copy" && argc == 4))) {
        err << Usage;
        return 2;
    }
    const std::string in = argv[2];
    std::error_code ec;
    // With ec this returns false instead of throwing, so directories and paths that cannot be
    // examined end here too.
    if (!std::filesystem::is_regular_file(in, ec)) {
        err << "archive: no such file: " << in << '\n';
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!ReadFile(in, bytes)) {
        err << "archive: cannot read " << in << '\n';
        return 2;
    }
    ArchiveReadResult read = ArchiveCodec::Read(bytes);
    if (!read.data) {
        ErrorLine(out, read.errorType, read.error);
        out.flush();
        return 3;
    }
    if (mode == "dump") {
        out << ArchiveJson::Write(*read.data);
        out.flush();
        return 0;
    }
    std::vector<uint8_t> written;
    // Exact, where the game's own saves pass Finite and replace non-finite floats with defaults.
    ArchiveCodec::Write(*read.data, written, ArchiveCodec::Floats::Exact);
    // Truncates OUT only now, so input that does not decode leaves it untouched.
    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(written.data()),
               static_cast<std::streamsize>(written.size()));
    // Closing flushes what is still buffered, so the one test below covers a failed open, write or
    // flush.
    file.close();
    if (!file) {
        err << "archive: cannot write " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
