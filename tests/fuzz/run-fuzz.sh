#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them, seeded with the shipped files.
# Usage: tests/fuzz/run-fuzz.sh [archive|config] [SECONDS] [extra libFuzzer flags...]
#   archive  the save-archive reader and writers, seeded with the fixture archives (default)
#   config   the configuration loaders and the term table, seeded with the shipped documents
# The corpus grows in build/fuzz/<target>-corpus; findings land in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/../.."
target=archive
if [[ "${1:-}" == archive || "${1:-}" == config ]]; then
    target="$1"
    shift
fi
seconds="${1:-600}"
shift || true
cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGAME_FUZZ=ON >/dev/null
cmake --build build/fuzz >/dev/null
corpus="build/fuzz/$target-corpus"
mkdir -p "$corpus" build/fuzz/findings
if [[ "$target" == archive ]]; then
    cp -n tests/fixtures/archives/*.save "$corpus"/ 2>/dev/null || true
    binary=build/fuzz/fuzz_archive_reader
    max_len=65536
else
    # The first byte of an input picks the parser: 0 game configuration, 1 SDK settings, 2 terms.
    for seed in 0:assets/config/GameConfig.json 1:assets/config/SdkConfig.json 2:assets/i18n/terms.csv; do
        { printf "\\x0${seed%%:*}"; cat "${seed#*:}"; } > "$corpus/seed${seed%%:*}"
    done
    binary=build/fuzz/fuzz_config_loader
    max_len=300000
fi
exec "$binary" "$corpus" -max_total_time="$seconds" -max_len="$max_len" \
    -rss_limit_mb=2048 -timeout=10 -artifact_prefix=build/fuzz/findings/ -print_final_stats=1 "$@"
