#!/usr/bin/env bash
# The shipped program keeps its memory to itself: killed by SIGSEGV it leaves
# no core file, although this shell allows one of any size, and while it runs
# another process of the same user can read neither its memory nor its
# environment (the files under /proc/PID belong to root).
#   ProcessPrivacyTest.sh APP
# As root the program runs as nobody, since root may read any process anyway.
# Exit 77 (skipped) where this system writes no core file even for a program
# that asks for nothing, so that the absence of one would show nothing.
set -euo pipefail
app=$(readlink -f "$1")

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

ulimit -c unlimited

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  chown 65534:65534 "$work"
fi
mkdir -p "$work/control" "$work/app" "$work/home" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
[ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$work"/*
# A build tree nobody cannot reach (a checkout under /root, a private
# folder) is no reason to skip: it runs a copy of the program.
if [ "${#as_user[@]}" -gt 0 ] && ! "${as_user[@]}" test -x "$app"; then
  mkdir -p "$work/bin"
  cp "$app" "$work/bin/"
  chmod 755 "$work/bin" "$work/bin/$(basename "$app")"
  app="$work/bin/$(basename "$app")"
fi

# The program alone, without a display, session bus or desktop: it starts all
# the same and waits. Under AddressSanitizer the runtime's own core-file
# switch and SIGSEGV handler are turned off, so that only the program's
# protection decides.
run_env=(env -i PATH="$PATH" HOME="$work/home" TOVRIN_DATA_DIR="$work/data"
  XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
  ASAN_OPTIONS=disable_coredump=0:handle_segv=0:detect_leaks=0)

# Polls CMD until it succeeds, for at most 10 s.
wait_for() {
  local deadline=$((SECONDS + 10))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# Not dumpable, the files under /proc/PID (status, environ, mem, maps) belong
# to root; the folder itself keeps its owner.
owner_of() { stat -c %u "/proc/$1/status"; }
owned_by_root() { [ "$(owner_of "$1")" -eq 0 ]; }
readable_by_user() { "${as_user[@]}" cat "/proc/$1/environ" >/dev/null 2>&1; }
core_in() { compgen -G "$1/core*" >/dev/null; }

step "a process that protects nothing leaves a core and an open /proc entry"
(cd "$work/control" && exec "${as_user[@]}" "${run_env[@]}" sleep 30) &
control=$!
pids+=("$control")
wait_for test -r "/proc/$control/environ" || fail "the control process did not start"
wait_for sh -c "grep -q '^Name:.*sleep' /proc/$control/status" || fail "the control did not exec"
owned_by_root "$control" && fail "/proc of an ordinary process belongs to root: cannot compare"
readable_by_user "$control" || fail "an ordinary process's environment is unreadable to its user"
kill -SEGV "$control"
wait "$control" || true
if ! wait_for core_in "$work/control"; then
  echo "SKIP: no core file even from a plain process (core_pattern: $(cat /proc/sys/kernel/core_pattern))"
  exit 77
fi

step "the program is not dumpable while it runs"
(cd "$work/app" && exec "${as_user[@]}" "${run_env[@]}" "$app") &
app_pid=$!
pids+=("$app_pid")
wait_for sh -c "[ \"\$(readlink /proc/$app_pid/exe)\" = \"$(readlink -f "$app")\" ]" ||
  fail "the program did not start"
wait_for owned_by_root "$app_pid" || fail "/proc/$app_pid/status still belongs to the program's user"
grep -q "^Uid:[[:space:]]*$("${as_user[@]}" id -u)[[:space:]]" "/proc/$app_pid/status" ||
  fail "the program does not run as the ordinary user"
readable_by_user "$app_pid" && fail "the program's environment is readable by its user"
# Given time to get past its start-up and open the (empty) vault.
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the program ended on its own"

step "killed by SIGSEGV, the program leaves no core file"
kill -SEGV "$app_pid"
status=0
wait "$app_pid" || status=$?
[ "$status" -eq $((128 + 11)) ] || fail "the program ended with status $status, not by SIGSEGV"
sleep 0.5
if core_in "$work/app"; then
  fail "a core file was written: $(ls "$work/app")"
fi
echo "PASS"
