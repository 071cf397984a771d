#!/usr/bin/env bash
# Every command of README.md (the lines of its ```sh blocks) is one a user can
# trust: the cheap ones run here, in the README's order, in a scratch tree
# with its own HOME (build/release there is the test build); the others must
# be run by CI, by the file named. A command the table below does not know
# fails, so a new one gets checked too.
#   readme-commands.sh SOURCE_DIR BUILD_DIR APP
set -euo pipefail
source_dir=$1
build_dir=$2
app=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

version=$(sed -n 's/^project(Tovrin VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || { echo "FAIL: no project(VERSION) in CMakeLists.txt"; exit 1; }

# command|how: "run", or "ci FILE TEXT": FILE (of the sources) runs the
# command as TEXT. @VERSION@ is project()'s version.
declare -A how
while IFS='|' read -r command check; do
  how[${command//@VERSION@/$version}]=$check
done <<'TABLE'
scripts/deps.sh run|run
scripts/package.sh|ci tests/package/package-install.sh bash scripts/package.sh
sudo dpkg -i build/package/tovrin_@VERSION@_amd64.deb|ci tests/package/package-install.sh dpkg -i "$deb"
sudo dpkg -r tovrin|ci tests/package/package-install.sh dpkg -r tovrin
scripts/run.sh|ci .ci/run bash scripts/run.sh
cmake --install build/release --prefix ~/.local|run
xargs rm -v < build/release/install_manifest.txt|run
tovrin-app --help|run
tovrin-app --version|run
scripts/test.sh -L e2e|ci .ci/run bash scripts/test.sh
TABLE

# The package test checks the path that the dpkg -i line names.
grep -qF 'build/package/tovrin_${version}_$(dpkg --print-architecture).deb' \
  "$source_dir/tests/package/package-install.sh" ||
  fail "the package test no longer checks the package's path"

# The scratch tree: the sources' scripts, the test build as build/release,
# the program under test first on PATH.
tree=$work/tree
mkdir -p "$tree/build" "$work/home" "$work/bin"
ln -s "$source_dir/scripts" "$tree/scripts"
ln -s "$build_dir" "$tree/build/release"
ln -s "$app" "$work/bin/tovrin-app"

commands=$(awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0 } inside && NF && !/^#/' \
  "$source_dir/README.md")
[ -n "$commands" ] || fail "README.md shows no command"
while IFS= read -r command; do
  check=${how[$command]:-}
  case "$check" in
    run)
      # The scratch HOME is what ~ stands for in the command.
      if ! (cd "$tree" && HOME=$work/home PATH=$work/bin:$PATH ASAN_OPTIONS=detect_leaks=0 \
        bash -euo pipefail -c "$command" </dev/null >"$work/out" 2>&1); then
        fail "README command failed: $command"
        sed 's/^/  | /' "$work/out"
      fi
      ;;
    ci\ *)
      read -r _ file text <<<"$check"
      grep -qF -- "$text" "$source_dir/$file" || fail "README command '$command': $file does not run $text"
      ;;
    *) fail "README command nobody runs: $command (add it to $0's table)" ;;
  esac
done <<<"$commands"

# The install above went below the scratch HOME, the polkit policy too, and
# the manifest took all of it away again.
[ -d "$work/home/.local/share/polkit-1/actions" ] || fail "cmake --install left the prefix for polkit's policy"
left=$(find "$work/home" ! -type d)
[ -z "$left" ] || fail "files stay after the manifest's removal: $left"
rm -f "$build_dir/install_manifest.txt"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "README.md: every command checked"
