#!/usr/bin/env bash
# Builds the libFuzzer targets (Tests/Fuzz) with clang, ASan and UBSan in build-fuzz/ and runs them,
# seeded with the shipped data that a normal build generated into build/bin/ and with Tests/Data.
#
#   scripts/fuzz.sh                  every target, 1000000 runs each
#   scripts/fuzz.sh fuzz_psd 200000  one target, a given number of runs
#
# SEED_BIN=DIR names another build's bin/ folder for the seeds; JOBS (default 2) the build jobs.
# Findings land in build-fuzz/findings/TARGET/ (crash-*, leak-*, timeout-*); turn each into a
# regression case of the ordinary tests.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-2}
RUNS=${2:-1000000}
SEED_BIN=${SEED_BIN:-$ROOT/build/bin}

./scripts/setup.sh
if ! command -v clang++ >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get install -y clang
fi

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DGEMHOLD_FUZZ=ON -DGEMHOLD_CONTENT=OFF >/dev/null
TARGETS=(fuzz_sheet fuzz_level fuzz_layer_list fuzz_psd fuzz_font fuzz_particles fuzz_anim_data
         fuzz_mesh_library fuzz_pack fuzz_profiles fuzz_sim_script fuzz_logo_list)
[ $# -ge 1 ] && TARGETS=("$1")
cmake --build build-fuzz -j "$JOBS" --target "${TARGETS[@]}"

# seeds TARGET: the shipped files the target's parser reads. (sed, not head: head would end find with
# SIGPIPE, and pipefail would end the script without a word.)
seeds() {
  local td=$SEED_BIN/td data=$ROOT/Tests/Data
  case "$1" in
    fuzz_sheet)        ls "$td"/*.csv "$data"/td/sim/basic/td/*.csv ;;
    fuzz_level)        ls "$td"/level_*.xml "$data"/td/sim/basic/td/level_*.xml ;;
    fuzz_layer_list)   find "$td" -name layers.xml | sed -n 1,50p ;;
    fuzz_psd)          find "$data" "$SEED_BIN" -name '*.psd' | sed -n 1,50p ;;
    fuzz_font)         find "$td" -name '*.fnt' ;;
    fuzz_particles)    find "$td" -name '*.ptc' ;;
    fuzz_anim_data)    find "$SEED_BIN/data" -type f ! -name '*.xml' ! -name '*.lib' ! -name '*.png' | sed -n 1,50p ;;
    fuzz_mesh_library) find "$SEED_BIN/data" -name '*.lib' ;;
    fuzz_pack)         ls "$SEED_BIN"/data.dat 2>/dev/null || true ;;
    fuzz_profiles)     ls "$ROOT"/Tests/Fuzz/seeds/profiles.xml ;;
    fuzz_sim_script)   find "$data"/td/sim -name script -o -name '*.txt' ;;
    fuzz_logo_list)    ls "$SEED_BIN"/logo/logo.ini ;;
  esac 2>/dev/null
}

# The profile target writes and reads a file every run: on a memory file system it runs 4 times faster.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0:malloc_limit_mb=2048
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp"
for target in "${TARGETS[@]}"; do
  corpus=build-fuzz/corpus/$target findings=build-fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  seeds "$target" | while read -r f; do [ -f "$f" ] && cp -f "$f" "$corpus/seed_$(basename "$(dirname "$f")")_$(basename "$f")"; done
  # The pack target also starts from a small archive of the shipped sheets.
  if [ "$target" = fuzz_pack ] && [ -x build/bin/tdpack ] && [ -d "$SEED_BIN/td" ]; then
    mkdir -p build-fuzz/packseed && cp -f "$SEED_BIN"/td/*.csv build-fuzz/packseed/ 2>/dev/null || true
    build/bin/tdpack build-fuzz/packseed "$corpus/seed_sheets.dat" >/dev/null 2>&1 || true
  fi
  echo "== $target: $RUNS runs"
  build-fuzz/fuzz/"$target" "$corpus" -runs="$RUNS" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 2>&1 | grep -E '^(#[0-9]+.*DONE|stat::|==[0-9]+==ERROR|SUMMARY)' || true
done
