#!/usr/bin/env bash
# Ships the loading screen's pictures already rasterised: runs the game for one headless frame
# from an empty data directory (only the loading screen is built by then), and copies the rasters
# it cached into assets/raster/, where the game looks for them read-only. Deterministic for one
# version of the rasteriser; rerun it after changing a picture of the loading screen (a test says
# when a shipped raster no longer matches its picture).
#
#   scripts/build release && tools/perf/make_rasters.sh [build/release/app/game]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
game="${1:-$root/build/release/app/game}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
ALSOFT_DRIVERS=null "$game" --headless --frames 1 --seed 1 --data-dir "$data" >/dev/null 2>&1
rm -rf "$root/assets/raster"
mkdir -p "$root/assets/raster"
cp "$data"/cache/raster/*.raster "$root/assets/raster/"
ls -l "$root/assets/raster"
