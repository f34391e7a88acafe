// The archive command for tools: "archive dump FILE" prints the canonical JSON of an archive's
// graph (exit 0) or one line "ERROR: <type>: <message>" (exit 3) when the file does not read as a
// GameData; "archive copy IN OUT" reads an archive and writes it back with the game's writer,
// keeping every value as it is (non-finite floats included). Usage errors and missing files exit 2.
#pragma once

#include <iosfwd>

// argv[0] is "archive"; argv[1] the mode.
int RunArchiveTool(int argc, char** argv);
int RunArchiveTool(int argc, char** argv, std::ostream& out, std::ostream& err);
