#!/usr/bin/env bash
# The two source checks of the test run, with Debian's clang 14 tools:
#   format  every C++ file of the tree laid out as .clang-format says (clang-format-14)
#   tidy    the engine's, the game's, the entry points', the tests' and the fuzz targets' sources
#           checked for likely faults as .clang-tidy says (run-clang-tidy-14 over the dev build's
#           compile_commands.json, one file a core)
#   scripts/lint.sh                  both checks; fails on any finding
#   scripts/lint.sh format           only one of them (format or tidy)
#   scripts/lint.sh --fix [format]   rewrites the files instead (tidy applies the fixes its
#                                    checks offer; the rest stay findings)
# The tidy check reads build/dev/compile_commands.json: it configures the dev preset when the
# file is missing (scripts/run-tests.sh runs it after building dev).
set -euo pipefail
cd "$(dirname "$0")/.."

fix=""
checks=()
for arg in "$@"; do
  case "$arg" in
    --fix) fix=1 ;;
    format|tidy) checks+=("$arg") ;;
    *) echo "lint: unknown argument $arg (format, tidy, --fix)" >&2; exit 2 ;;
  esac
done
[ ${#checks[@]} -eq 0 ] && checks=(format tidy)
jobs=${LINT_JOBS:-$(nproc)}  # LINT_JOBS: fewer on a shared machine

# The tree's C++ files: what git tracks (or, outside a checkout, what find sees, leaving out
# build folders and node packages).
cpp_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h'
  else
    find app bench engine Scripts tests \( -name build -o -name node_modules \) -prune -o \
      \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}

status=0
for check in "${checks[@]}"; do
  case "$check" in
    format)
      if [ -n "$fix" ]; then
        echo "=== lint: clang-format, rewriting files"
        cpp_files | xargs -0 -r -n 50 -P "$jobs" clang-format-14 -i --style=file
      else
        echo "=== lint: clang-format"
        if ! cpp_files | xargs -0 -r -n 50 -P "$jobs" clang-format-14 --dry-run -Werror --style=file; then
          echo "lint: files differ from .clang-format; scripts/lint.sh --fix format rewrites them" >&2
          status=1
        fi
      fi
      ;;
    tidy)
      [ -f build/dev/compile_commands.json ] || cmake --preset dev >/dev/null
      echo "=== lint: clang-tidy (engine, Scripts, app, tests, bench)"
      start=$SECONDS
      args=(-clang-tidy-binary clang-tidy-14 -clang-apply-replacements-binary clang-apply-replacements-14
            -p build/dev -j "$jobs" -quiet)
      [ -n "$fix" ] && args+=(-fix)
      # Paths as the compile database holds them (absolute); the tree's own sources, not what
      # the build generates (the registration lists, the layering probes that must not build).
      if ! run-clang-tidy-14 "${args[@]}" "^$(pwd)/(engine|Scripts|app|tests|bench)/.*\.cpp$"; then
        status=1
      fi
      echo "=== lint: clang-tidy took $((SECONDS - start)) s on $jobs cores"
      ;;
  esac
done
exit $status
