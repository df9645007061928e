#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted with the repository's .clang-format; names the files
# that are not (fix them with `clang-format -i FILE`). CI runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror
echo "format: $(git ls-files -- '*.cpp' '*.h' | wc -l) files follow .clang-format"
