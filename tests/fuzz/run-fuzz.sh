#!/usr/bin/env bash
# Builds the archive reader's fuzz target with clang and runs it, seeded with the fixture
# archives. Usage: tests/fuzz/run-fuzz.sh [SECONDS] [extra libFuzzer flags...]
# The corpus grows in build/fuzz/corpus; findings land in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-600}"
shift || true
cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGAME_FUZZ=ON >/dev/null
cmake --build build/fuzz >/dev/null
mkdir -p build/fuzz/corpus build/fuzz/findings
cp -n tests/fixtures/archives/*.save build/fuzz/corpus/ 2>/dev/null || true
exec build/fuzz/fuzz_archive_reader build/fuzz/corpus -max_total_time="$seconds" -max_len=65536 \
    -rss_limit_mb=2048 -timeout=10 -artifact_prefix=build/fuzz/findings/ -print_final_stats=1 "$@"
