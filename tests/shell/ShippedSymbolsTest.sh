#!/usr/bin/env bash
# What the shipped program is built as. No code that lets a test program stand
# in for the random source, trust another certificate authority or answer the
# settings' dialogs is linked into it (each name is first found in a test
# program, so that a renamed seam cannot slip past), and it is built as Debian
# builds its packages: position-independent, with a read-only relocation
# table bound at start, the stack protector and, when optimised, glibc's
# checked string and memory functions. The libraries it opens on first use
# are not linked, nor the SVG renderer, whose icons are drawn at build time.
#   ShippedSymbolsTest.sh APP FORTIFIED(0|1) TEST_PROGRAM...
set -euo pipefail
app=$1
fortified=$2
shift 2

fail() { echo "FAIL: $*" >&2; exit 1; }

defined() { nm -C --defined-only "$1" 2>/dev/null; }

# A definition that only test programs may hold, as nm -C prints it.
seams=(
  'tovrin::SecureRandomHook::substituteFill('
  'tovrin::HttpClientHook::extraTrustedCaFile'
  'tovrin::SettingsDialogsHook::queuedSaveFileAnswer('
  'tovrin::SettingsDialogsHook::queuedOpenFileAnswer('
  'tovrin::SettingsDialogsHook::queuedWarningAnswer('
  'tovrin::testing::'
  'tovrin::SettingsDialogs::testing::'
  'ForTesting('
)

app_symbols=$(defined "$app")
[ -n "$app_symbols" ] || fail "nm found no symbols in $app (stripped?)"
test_symbols=$(for program in "$@"; do defined "$program"; done)

for seam in "${seams[@]}"; do
  if grep -qF -- "$seam" <<<"$app_symbols"; then
    fail "the shipped program defines $(grep -F -- "$seam" <<<"$app_symbols" | head -3)"
  fi
  # ForTesting is the old naming that must not come back anywhere.
  if [ "$seam" != 'ForTesting(' ] && ! grep -qF -- "$seam" <<<"$test_symbols"; then
    fail "no test program defines $seam: the list above is out of date"
  fi
done

headers=$(readelf -W --file-header --program-headers --dynamic "$app")
grep -qE 'Type:[[:space:]]+DYN' <<<"$headers" || fail "not a position-independent executable"
grep -q 'GNU_RELRO' <<<"$headers" || fail "no read-only relocations (RELRO)"
grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$headers" || fail "symbols not bound at start"
# Opened on first use, so never linked: a linked library loads at every start.
# libssl comes with the IMAP client's TLS module, at the first TLS connection;
# libcrypto at the first use of the vault's cipher, the random source or TOTP.
for lazy in libcurl libZXing libssl libcrypto; do
  if grep -qE "\(NEEDED\).*\[$lazy" <<<"$headers"; then
    fail "the program links $lazy, which it opens on first use"
  fi
done
if grep -qE '\(NEEDED\).*\[libQt6Svg' <<<"$headers"; then
  fail "the program links libQt6Svg; its icons are rendered at build time"
fi
undefined=$(nm -D --undefined-only "$app")
grep -q '__stack_chk_fail' <<<"$undefined" || fail "built without the stack protector"
if [ "$fortified" = 1 ]; then
  grep -qE '__[a-z_]+_chk(@|$)' <<<"$(grep -v __stack_chk_fail <<<"$undefined")" ||
    fail "built without _FORTIFY_SOURCE"
fi
echo "PASS"
