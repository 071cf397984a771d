#!/usr/bin/env bash
# scripts/deps.sh as an ordinary user without a working sudo: with a package
# missing it must name it and the command that installs it as root, fail, and
# never reach apt-get; with nothing missing it must succeed quietly. The
# package database is a stand-in (dpkg-query on PATH), so nothing is installed.
#   deps-as-user.sh SOURCE_DIR
set -euo pipefail
source_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/bin"
cp "$source_dir/scripts/deps.sh" "$work/deps.sh"
# Installed unless named in $MISSING.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
for package; do :; done
case " $MISSING " in *" $package "*) exit 1 ;; esac
printf 'install ok installed'
STUB
# A sudo that wants a password, as for a user who may not use it.
printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >"$work/bin/sudo"
printf '#!/bin/sh\ntouch "%s/apt-get-ran"\nexit 1\n' "$work" >"$work/bin/apt-get"
chmod 755 "$work"/bin/* "$work/deps.sh"
chmod 777 "$work"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run_deps() {  # MISSING PURPOSE...
  local missing=$1
  shift
  "${as_user[@]}" env -i HOME="$work" PATH="$work/bin:/usr/bin:/bin" MISSING="$missing" \
    bash "$work/deps.sh" "$@" >"$work/out" 2>&1
}

failures=0
fail() { echo "FAIL: $*"; cat "$work/out"; failures=$((failures + 1)); }

# Each case: packages missing, purpose, expected exit status, expected words.
while IFS='|' read -r missing purpose status words; do
  rm -f "$work/apt-get-ran"
  actual=0
  run_deps "$missing" $purpose || actual=$?
  [ "$actual" = "$status" ] || fail "deps.sh $purpose with '$missing' missing: exit $actual, not $status"
  [ ! -e "$work/apt-get-ran" ] || fail "deps.sh $purpose ran apt-get as an ordinary user"
  if [ -n "$words" ] && ! grep -qF -- "$words" "$work/out"; then
    fail "deps.sh $purpose with '$missing' missing does not say: $words"
  fi
done <<'CASES'
|run|0|
|test bench fuzz|0|
trayer|run|0|
trayer|test|1|apt-get install --no-install-recommends trayer
cmake qt6-base-dev|run|1|apt-get install --no-install-recommends cmake qt6-base-dev
clang-14|fuzz|1|missing: clang-14
libbenchmark-dev lintian|bench|1|apt-get install --no-install-recommends libbenchmark-dev
file|package|1|apt-get install --no-install-recommends file
CASES

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "deps.sh as an ordinary user: all cases passed"
