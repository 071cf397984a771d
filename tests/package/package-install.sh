#!/usr/bin/env bash
# The Debian package as a user gets it: built by scripts/package.sh, lintian
# finds no error in it, its metadata carry the project's version and its
# run-time dependencies, its desktop entry and metainfo validate, `dpkg -i`
# installs it, /usr/bin/tovrin-app starts on a display with a tray host and
# shows its icon, and `dpkg -r` takes away every file it brought while the
# user's data stay.
#   package-install.sh SOURCE_DIR
# Needs root (or sudo without a password) for dpkg; exits 77 (skipped)
# otherwise, and when a tovrin package is installed already.
set -euo pipefail
source_dir=$1
cd "$source_dir"

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "dpkg -i needs root or sudo without a password"
  as_root=(sudo -n)
fi
if dpkg-query -W -f='${Status}' tovrin 2>/dev/null | grep -q 'installed'; then
  skip "a tovrin package is installed on this machine already; not replacing it"
fi

work=$(mktemp -d)
installed=false
cleanup() {
  if $installed; then "${as_root[@]}" dpkg -r tovrin >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

version=$(sed -n 's/^project(Tovrin VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)

step "build the package"
deb=$(bash scripts/package.sh)
[ "$deb" = "$source_dir/build/package/tovrin_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "unexpected package path $deb"
[ -f "$deb" ] || fail "scripts/package.sh made no $deb"

step "lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$work/lintian" ||
  fail "lintian reports errors"

step "the package's metadata"
[ "$(dpkg-deb -f "$deb" Package)" = tovrin ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# libcurl is opened at run time, so only the explicit dependency brings it;
# the Qt libraries come from dpkg-shlibdeps, and so do the barcode library,
# which the QR reader module links, and libssl, which the TLS module links
# (on Debian it holds libcrypto too, which the program opens at run time).
for needed in libcurl4 polkitd fonts-noto-cjk fonts-noto-color-emoji \
  fonts-material-design-icons-iconfont libqt6widgets6 libqt6dbus6 libc6 libzxing2 libssl3; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done

step "the files it holds"
dpkg-deb -x "$deb" "$work/root"
file "$work/root/usr/bin/tovrin-app" | grep -q ', stripped' || fail "tovrin-app is not stripped"
desktop-file-validate "$work/root/usr/share/applications/io.tovrin.Tovrin.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"
metainfo=$work/root/usr/share/metainfo/io.tovrin.Tovrin.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "metainfo licence"
grep -q '^License: GPL-3.0-or-later' "$work/root/usr/share/doc/tovrin/copyright" ||
  fail "copyright licence"
# Each screenshot is one of the images under docs/.
grep -o '<image>[^<]*</image>' "$metainfo" | sed 's|.*/\([^/<]*\)</image>|\1|' >"$work/shots"
[ -s "$work/shots" ] || fail "the metainfo shows no screenshot"
while read -r shot; do
  [ -f "docs/$shot" ] || fail "screenshot $shot is not in docs/"
done <"$work/shots"
[ -f "$work/root/usr/share/polkit-1/actions/io.tovrin.Tovrin.policy" ] || fail "polkit policy"
zcat "$work/root/usr/share/man/man1/tovrin-app.1.gz" | grep -q '^\.TH TOVRIN-APP 1' || fail "man page"
(cd "$work/root" && find . ! -type d | sed 's|^\.||' | sort) >"$work/files"

# The modules the program opens from its private library folder: the QR
# reader at the first scan, the IMAP client's TLS at the first TLS connection.
module_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tovrin
modules=("$module_dir/tovrin-qr-reader.so" "$module_dir/tovrin-imap-tls.so")
for module in "${modules[@]}"; do
  grep -qxF "$module" "$work/files" || fail "the package holds no $module"
  file "$work/root$module" | grep -q ', stripped' || fail "$module is not stripped"
done
readelf -d "$work/root/usr/bin/tovrin-app" | grep -q 'NEEDED.*\[libssl' &&
  fail "the packaged tovrin-app links libssl, which its TLS module brings"
readelf -d "$work/root/usr/bin/tovrin-app" | grep -q 'NEEDED.*\[libcrypto' &&
  fail "the packaged tovrin-app links libcrypto, which it opens on first use"

step "dpkg -i"
"${as_root[@]}" dpkg -i "$deb"
installed=true
[ "$(/usr/bin/tovrin-app --version)" = "Tovrin $version" ] || fail "installed --version"
for module in "${modules[@]}"; do
  if ldd "$module" | grep -q 'not found'; then
    fail "the installed module $module lacks a library: $(ldd "$module" | grep 'not found')"
  fi
done

step "the installed program shows its tray icon"
home=$work/home
mkdir -p "$home"
cat >"$work/start.sh" <<'START'
#!/usr/bin/env bash
# Inside under-x11.sh: a tray host, then the installed program; its icon
# must dock in the tray within 15 s.
set -euo pipefail
trayer --edge top --align right --widthtype request --height 24 --SetDockType true &
tray=$!
/usr/bin/tovrin-app &
app=$!
shown=false
for _ in $(seq 150); do
  panel=$(xdotool search --name '^panel$' 2>/dev/null | head -1 || true)
  if [ -n "$panel" ] && xwininfo -tree -id "$panel" | grep -q '"tovrin-app" "Tovrin"'; then
    shown=true
    break
  fi
  sleep 0.1
done
kill -TERM "$app" 2>/dev/null || true
wait "$app" || true
kill "$tray" 2>/dev/null || true
$shown
START
HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config \
  tests/support/app/under-x11.sh bash "$work/start.sh" || fail "no tray icon from /usr/bin/tovrin-app"
# The user's data folder: the removal below must keep it.
mkdir -p "$home/.local/share/Tovrin"
printf 'mine\n' >"$home/.local/share/Tovrin/note"

step "dpkg -r"
"${as_root[@]}" dpkg -r tovrin
installed=false
dpkg-query -W -f='${Status}' tovrin 2>/dev/null | grep -q 'installed' && fail "still installed"
while read -r path; do
  [ ! -e "$path" ] || fail "dpkg -r left $path"
done <"$work/files"
[ ! -e /usr/share/doc/tovrin ] || fail "dpkg -r left /usr/share/doc/tovrin"
[ -f "$home/.local/share/Tovrin/note" ] || fail "dpkg -r touched the user's data"
echo "package: all checks passed"
