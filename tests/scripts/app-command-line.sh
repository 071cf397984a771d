#!/usr/bin/env bash
# The program's command line as a terminal meets it: --help and --version
# print and end the program without a display, --version says the version
# CMake's project() gives, and an unknown option or argument is an error that
# starts nothing.
#   app-command-line.sh SOURCE_DIR APP
set -euo pipefail
source_dir=$1
app=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  sed 's/^/  out| /' "$work/out"
  sed 's/^/  err| /' "$work/err"
  failures=$((failures + 1))
}

version=$(sed -n 's/^project(Tovrin VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || { echo "FAIL: no project(VERSION) in CMakeLists.txt"; exit 1; }

# Each case: environment, arguments, expected status, expected text (a
# fixed string in standard output or standard error, or after "=" the whole
# standard output).
while IFS='|' read -r environment arguments status expected; do
  actual=0
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $environment \
    timeout 20 "$app" $arguments >"$work/out" 2>"$work/err" </dev/null || actual=$?
  expected=${expected//@VERSION@/$version}
  [ "$actual" = "$status" ] || fail "tovrin-app $arguments: exit $actual, not $status"
  case "$expected" in
    =*) [ "$(cat "$work/out")" = "${expected#=}" ] || fail "tovrin-app $arguments does not print exactly '${expected#=}'" ;;
    *) cat "$work/out" "$work/err" | grep -qF -- "$expected" || fail "tovrin-app $arguments does not say: $expected" ;;
  esac
done <<'CASES'
|--version|0|=Tovrin @VERSION@
|-v|0|=Tovrin @VERSION@
|--help|0|--version
|-h|0|Usage: 
QT_QPA_PLATFORM=offscreen|--help-all|1|Unknown option 'help-all'
QT_QPA_PLATFORM=offscreen|--lock-all|1|Unknown option 'lock-all'
QT_QPA_PLATFORM=offscreen|--version --lock-all|1|Unknown option 'lock-all'
QT_QPA_PLATFORM=offscreen|vault.enc|1|Unexpected argument 'vault.enc'
QT_QPA_PLATFORM=offscreen|-platform offscreen --version|0|=Tovrin @VERSION@
CASES

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "tovrin-app's command line: all cases passed"
