#!/usr/bin/env bash
# Runs a command as an ordinary user against a real polkitd on private system
# buses, with Tovrin's polkit actions installed from POLICY.
#
#   polkit-sandbox.sh POLICY -- COMMAND [ARGS...]
#
# Needs root: it runs in private mount and PID namespaces (the system's polkit
# folders are covered by bind mounts only there, and every process started
# here ends with the namespace), and the command runs under the uid of
# `nobody` (TOVRIN_POLKIT_CLIENT_USER to change it). polkit answers root yes
# to everything, so only another uid shows what a desktop user gets. Without
# root, or where namespaces are not allowed, it says so and exits 77 (CTest's
# SKIP_RETURN_CODE). Otherwise it exits with the command's status.
#
# The command sees:
#   DBUS_SYSTEM_BUS_ADDRESS              a bus with polkitd and POLICY installed
#   TOVRIN_POLKIT_BUS                    the same bus
#   TOVRIN_POLKIT_BUS_WITHOUT_ACTIONS    a bus with a polkitd that has no Tovrin actions
#   TOVRIN_BUS_WITHOUT_POLKIT            a bus on which no polkitd runs
#   TOVRIN_POLKIT_ANSWERS                a folder the command may write to
# A rule answers each io.tovrin.Tovrin.* action from the file of its id in
# TOVRIN_POLKIT_ANSWERS: `yes`, `no` or `auth_self` (authentication needed;
# with no agent here to ask, polkit answers with an open challenge). Without
# that file the action's defaults apply; no process here is in a logind
# session, so those are its allow_any. The rule reads the file on every
# request, so the command may change an answer between two requests.
#
# A build tree inside a folder that user cannot reach (a checkout under /root)
# is common in CI: the command's executable then runs from a copy here, so it
# must not need other files of its build tree.
set -euo pipefail

skip=77
polkitd=/usr/lib/polkit-1/polkitd

usage() {
  echo "usage: $0 POLICY -- COMMAND [ARGS...]" >&2
  exit 2
}

if [ "${1:-}" != --inside ]; then
  [ $# -ge 3 ] && [ "$2" = -- ] || usage
  if [ "$(id -u)" -ne 0 ]; then
    echo "polkit-sandbox: needs root (private mount namespace, a client of another uid); skipped" >&2
    exit "$skip"
  fi
  for program in "$polkitd" dbus-daemon dbus-send setpriv; do
    if ! command -v "$program" >/dev/null; then
      echo "polkit-sandbox: $program is missing (scripts/deps.sh installs it)" >&2
      exit 1
    fi
  done
  # The namespace's folder: a tmpfs there holds the daemons' files, so they
  # go with the namespace however it ends.
  work=$(mktemp -d /tmp/tovrin-polkit.XXXXXX)
  if ! unshare --mount --propagation private --pid --fork --mount-proc \
    mount -t tmpfs tovrin-polkit "$work" 2>/dev/null; then
    rmdir "$work"
    echo "polkit-sandbox: mount and PID namespaces are not allowed here; skipped" >&2
    exit "$skip"
  fi
  # --kill-child: if this script is killed, the namespace's first process
  # gets SIGKILL, and the kernel ends every other process in it.
  status=0
  unshare --mount --propagation private --pid --fork --mount-proc --kill-child \
    bash "$0" --inside "$work" "$@" || status=$?
  rmdir "$work"
  exit "$status"
fi

work=$2
policy=$3
shift 4

# Bind mounts must not reach the system's namespace.
mount --make-rprivate /
# polkitd runs as its own user and the client as another: the folder must be
# readable by both, and only the answers writable by the client.
mount -t tmpfs -o mode=0755 tovrin-polkit "$work"

client_user=${TOVRIN_POLKIT_CLIENT_USER:-nobody}
client_uid=$(id -u "$client_user")
client_gid=$(id -g "$client_user")

mkdir "$work/actions" "$work/no-actions" "$work/rules" "$work/no-rules" "$work/answers" \
  "$work/home"
install -m 0644 "$policy" "$work/actions/"
chown "$client_uid:$client_gid" "$work/answers" "$work/home"

cat >"$work/rules/10-tovrin-test.rules" <<RULES
// Answers Tovrin's actions from the file named like the action in
// $work/answers, read again on every request.
polkit.addRule(function(action, subject) {
    if (action.id.indexOf("io.tovrin.Tovrin.") != 0) {
        return;
    }
    var answer;
    try {
        answer = polkit.spawn(["/bin/cat", "$work/answers/" + action.id]).trim();
    } catch (error) {
        return;
    }
    if (answer == polkit.Result.YES || answer == polkit.Result.NO ||
        answer == polkit.Result.AUTH_SELF) {
        return answer;
    }
});
RULES
chmod -R a+rX "$work"

mount --bind "$work/actions" /usr/share/polkit-1/actions
mount --bind "$work/rules" /etc/polkit-1/rules.d
mount --bind "$work/no-rules" /usr/share/polkit-1/rules.d

# A system bus on $work/NAME.socket; polkit looks up its callers' uid and pid
# through the bus, so the daemon must be a real dbus-daemon.
start_bus() {
  local name=$1
  cat >"$work/$name.conf" <<CONF
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/$name.socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
  # With --fork it returns once the bus listens.
  dbus-daemon --fork --nopidfile --config-file="$work/$name.conf" --print-address=1 \
    >/dev/null 2>>"$work/$name.log"
  echo "unix:path=$work/$name.socket"
}

# Waits until polkitd owns its name on the bus, or has died.
wait_for_polkitd() {
  local address=$1 pid=$2 log=$3
  for _ in $(seq 1 600); do
    if dbus-send --bus="$address" --print-reply=literal --dest=org.freedesktop.DBus \
      /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.PolicyKit1 2>/dev/null | grep -q true; then
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  echo "polkit-sandbox: polkitd did not start:" >&2
  cat "$log" >&2
  exit 1
}

polkit_bus=$(start_bus polkit)
DBUS_SYSTEM_BUS_ADDRESS=$polkit_bus "$polkitd" --no-debug >>"$work/polkitd.log" 2>&1 &
polkitd_pid=$!

bare_bus=$(start_bus bare)
# The second polkitd sees an empty actions folder, in a mount namespace of its
# own inside this one.
DBUS_SYSTEM_BUS_ADDRESS=$bare_bus unshare --mount --propagation private \
  bash -c 'mount --bind "$1" /usr/share/polkit-1/actions && exec "$2" --no-debug' \
  bare-polkitd "$work/no-actions" "$polkitd" >>"$work/bare-polkitd.log" 2>&1 &
bare_polkitd_pid=$!

empty_bus=$(start_bus empty)

wait_for_polkitd "$polkit_bus" "$polkitd_pid" "$work/polkitd.log"
wait_for_polkitd "$bare_bus" "$bare_polkitd_pid" "$work/bare-polkitd.log"

command=("$@")
case $1 in
*/*)
  if ! setpriv --reuid="$client_uid" --regid="$client_gid" --clear-groups test -x "$1"; then
    mkdir "$work/bin"
    install -m 0755 "$1" "$work/bin/"
    command[0]=$work/bin/$(basename "$1")
  fi
  ;;
esac

status=0
setpriv --reuid="$client_uid" --regid="$client_gid" --clear-groups \
  env HOME="$work/home" DBUS_SYSTEM_BUS_ADDRESS="$polkit_bus" TOVRIN_POLKIT_BUS="$polkit_bus" \
  TOVRIN_POLKIT_BUS_WITHOUT_ACTIONS="$bare_bus" TOVRIN_BUS_WITHOUT_POLKIT="$empty_bus" \
  TOVRIN_POLKIT_ANSWERS="$work/answers" "${command[@]}" || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- polkitd's log" >&2
  cat "$work/polkitd.log" >&2
fi
exit "$status"
