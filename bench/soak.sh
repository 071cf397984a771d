#!/usr/bin/env bash
# A long run of the optimised program (build/bench) with one mail account
# polled every minute on a Dovecot of its own, a verification mail arriving
# each minute; reports resident memory, file descriptors and threads each
# minute and the growth over the run. Not part of CI.
#   bench/soak.sh [MINUTES]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/app-process.sh

minutes=${1:-60}
if [ -z "${TOVRIN_UNDER_X11:-}" ]; then
  build_app_programs
fi
rerun_under_x11 "$0" "$@"

work=$(mktemp -d)
servers="$work/servers"
mkdir -p "$servers"
cleanup() {
  stop_app
  bash tests/servers/dovecot.sh stop "$servers" || true
  rm -rf "$work"
}
trap cleanup EXIT
bash tests/servers/dovecot.sh start "$servers"
env_value() { sed -n "s/^$1=//p" "$servers/dovecot.env" | head -n 1; }
maildir=$(env_value DOVECOT_MAILDIR_1)

# A verification mail, delivered as an agent does: written under tmp/, then
# renamed into new/.
deliver() {
  local name code
  name="$(date +%s).$RANDOM.soak"
  code=$(printf '%06d' $((RANDOM * RANDOM % 1000000)))
  printf 'From: Service <no-reply@service.example>\r\nTo: user@example.com\r\nSubject: Your verification code\r\nDate: %s\r\nMessage-ID: <%s@soak>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nYour verification code is %s.\r\n' \
    "$(date -R)" "$name" "$code" >"$maildir/tmp/$name"
  mv "$maildir/tmp/$name" "$maildir/new/$name"
}

"$build/bench/tovrin-bench-vault" "$work/data" 20 "$(env_value DOVECOT_HOST)" \
  "$(env_value DOVECOT_PORT)" "$(env_value DOVECOT_USER_1)" "$(env_value DOVECOT_PASSWORD_1)"
start_app "$work/data"
hz=$(getconf CLK_TCK)
# RSS counts the shared libraries' pages, which the kernel drops and reads
# again as it needs memory; the anonymous part is the program's own memory,
# where a leak would show.
anon_kib() { awk '/^RssAnon:/ {print $2}' "/proc/$1/status"; }
echo "minute rss_mib anon_mib fds threads cpu_s"
first=""
for minute in $(seq 0 "$minutes"); do
  [ "$minute" -eq 0 ] || { deliver; sleep 60; }
  kill -0 "$app_pid" || { echo "the program ended" >&2; exit 1; }
  read -r rss fds threads ticks < <(process_sample "$app_pid")
  anon=$(anon_kib "$app_pid")
  awk -v m="$minute" -v r="$rss" -v a="$anon" -v f="$fds" -v t="$threads" -v c="$ticks" -v hz="$hz" \
    'BEGIN { printf "%6d %7.1f %8.1f %3d %7d %5.2f\n", m, r / 1024, a / 1024, f, t, c / hz }'
  # The first minute's figures are the base: start-up and the first poll
  # are behind it.
  if [ "$minute" -eq 1 ] || [ "$minutes" -eq 0 ]; then first="$rss $anon $fds $threads"; fi
  last="$rss $anon $fds $threads"
done
read -r rss0 anon0 fds0 threads0 <<<"${first:-$last}"
read -r rss1 anon1 fds1 threads1 <<<"$last"
awk -v a="$rss0" -v b="$rss1" -v c="$anon0" -v d="$anon1" 'BEGIN {
  printf "growth after minute 1: RSS %+.1f MiB, anonymous %+.1f MiB\n", (b - a) / 1024, (d - c) / 1024 }'
echo "file descriptors: $fds0 -> $fds1, threads: $threads0 -> $threads1"
