#!/usr/bin/env bash
# One entry point for people and CI:
#   ./gemhold.sh play      install what is missing, build everything (content included), start the game
#   ./gemhold.sh test      install what is missing, build everything, run every test
#   ./gemhold.sh sanitize  the same tests in a separate AddressSanitizer + UBSan build
# GEMHOLD_WERROR=ON makes compiler warnings errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")"
JOBS=${JOBS:-$(nproc)}

build() { # build DIR [cmake args...]
  local dir=$1; shift
  local launcher=()
  if command -v ccache >/dev/null; then
    # Compiler output is reused between builds and checkouts: paths are taken relative to the tree.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DGEMHOLD_WERROR="${GEMHOLD_WERROR:-OFF}" \
    "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

runtests() { # runtests DIR
  (cd "$1" && ctest --output-on-failure -j "$JOBS" --timeout 600)
}

case "${1:-}" in
  play)
    ./scripts/setup.sh
    build build
    if [ -x build/bin/gemhold ]; then exec build/bin/gemhold; fi
    echo "gemhold: the game executable is not built yet; engine, tools and tests are in build/"
    ;;
  test)
    ./scripts/setup.sh
    build build
    runtests build
    ;;
  sanitize)
    ./scripts/setup.sh
    # The content tools that the build runs are sanitized too, so they get the same options as the tests.
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    build build-san -DGEMHOLD_SANITIZE=ON
    runtests build-san
    ;;
  *)
    echo "usage: $0 play|test|sanitize" >&2
    exit 2
    ;;
esac
