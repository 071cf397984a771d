#!/usr/bin/env bash
# A Dovecot IMAP server for tests, on 127.0.0.1 only.
#
#   dovecot.sh start DIR   starts it and writes DIR/dovecot.env
#   dovecot.sh stop DIR    stops it by its PID and removes its files
#
# It listens on a free plain port and a free implicit-TLS port. A test CA and
# a server certificate for 127.0.0.1 are made at start, plus a second CA that
# signed nothing (for "untrusted" cases). Users user1 ... userN log in with
# LOGIN (passwd-file, plain-text passwords made at start; user1's password
# holds a space, a double quote and a backslash). Each user has a Maildir
# INBOX; tests drop messages into it through tmp/ and a rename
# (tests/support/Maildir.hpp), and a file's mtime becomes its INTERNALDATE.
#
# The env file holds DOVECOT_HOST, DOVECOT_PORT, DOVECOT_TLS_PORT,
# DOVECOT_CA_FILE, DOVECOT_UNTRUSTED_CA_FILE, DOVECOT_USER_COUNT and, for each
# i in 1..N, DOVECOT_USER_i, DOVECOT_PASSWORD_i and DOVECOT_MAILDIR_i.
#
# Tests of different executables run in parallel against this one server, so
# each test program keeps to its own users: tests/imap uses user1 ... user6;
# user7 ... user23 are free for others; user24 is the end-to-end suite's
# (tests/e2e); user25 and user26 belong to the settings window's tests;
# user27 is the mail sync's.
# Benchmarks get a server of their own.
#
# With DOVECOT_READY_PROCESSES=N in the environment the server keeps N imap
# processes and a few long-lived imap-login processes ready, and reuses an
# imap process for later sessions (all users share one UID here), instead of
# forking per connection (scripts/bench.sh sets it: a benchmark of parallel
# accounts would otherwise time the server's forking, not the client).
set -euo pipefail
# The server programs live in /usr/sbin, which an ordinary user's PATH lacks.
export PATH="$PATH:/usr/sbin:/sbin"

user_count=27

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
command=$1
dir=$2
env_file="$dir/dovecot.env"

env_value() {
  sed -n "s/^$1=//p" "$env_file" | head -n 1
}

stop_server() {
  [ -f "$env_file" ] || return 0
  local pid runtime
  pid=$(env_value DOVECOT_PID)
  runtime=$(env_value DOVECOT_RUNTIME_DIR)
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    # Dovecot waits a little for its children before it exits.
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  case "$runtime" in
    /tmp/tovrin-dovecot.*) rm -rf "$runtime" ;;
  esac
  rm -f "$env_file"
}

start_server() {
  mkdir -p "$dir"
  stop_server

  # As root, Dovecot refuses to deliver mail as UID 0 and every parent folder
  # of a Maildir must be searchable by the mail user, so the server lives in
  # a world-searchable folder under /tmp, not in the build tree.
  local runtime
  runtime=$(mktemp -d /tmp/tovrin-dovecot.XXXXXX)
  chmod 0755 "$runtime"
  mkdir -p "$runtime/run" "$runtime/state" "$runtime/home"

  local mail_uid mail_gid internal_user login_user
  if [ "$(id -u)" -eq 0 ]; then
    mail_uid=$(id -u nobody)
    mail_gid=$(id -g nobody)
    internal_user=dovecot
    login_user=dovenull
  else
    mail_uid=$(id -u)
    mail_gid=$(id -g)
    internal_user=$(id -un)
    login_user=$(id -un)
  fi

  local ports plain_port tls_port
  ports=$(python3 - <<'PY'
import socket
sockets = [socket.socket() for _ in range(2)]
for s in sockets:
    s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in sockets))
for s in sockets:
    s.close()
PY
)
  read -r plain_port tls_port <<<"$ports"

  # Test certificates: a CA, a server certificate for 127.0.0.1 signed by it,
  # and an unrelated CA.
  (
    cd "$runtime"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
      -subj "/CN=Tovrin Test CA" -keyout ca.key -out ca.pem \
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" 2>/dev/null
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
      -subj "/CN=Tovrin Untrusted CA" -keyout untrusted-ca.key -out untrusted-ca.pem \
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" 2>/dev/null
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
      -subj "/CN=127.0.0.1" -keyout server.key -out server.csr 2>/dev/null
    printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=digitalSignature" \
      "extendedKeyUsage=serverAuth" "subjectAltName=IP:127.0.0.1" >server.ext
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
      -extfile server.ext -out server.pem 2>/dev/null
    rm -f ca.key untrusted-ca.key server.csr server.ext ca.srl
    chmod 0644 ca.pem untrusted-ca.pem server.pem
    chmod 0600 server.key
  )

  local users="$runtime/users"
  local env_tmp="$env_file.tmp"
  # Readable by Dovecot's auth process (the internal user), no one else.
  : >"$users"
  chmod 0640 "$users"
  chgrp "$(id -gn "$internal_user")" "$users"
  {
    echo "DOVECOT_HOST=127.0.0.1"
    echo "DOVECOT_PORT=$plain_port"
    echo "DOVECOT_TLS_PORT=$tls_port"
    echo "DOVECOT_CA_FILE=$runtime/ca.pem"
    echo "DOVECOT_UNTRUSTED_CA_FILE=$runtime/untrusted-ca.pem"
    echo "DOVECOT_USER_COUNT=$user_count"
    echo "DOVECOT_RUNTIME_DIR=$runtime"
  } >"$env_tmp"
  local i name password home
  for i in $(seq 1 "$user_count"); do
    name="user$i"
    password="pw$i-$(openssl rand -hex 8)"
    if [ "$i" -eq 1 ]; then
      password="p w\"q\\$password"
    fi
    home="$runtime/home/$name"
    mkdir -p "$home/Maildir/cur" "$home/Maildir/new" "$home/Maildir/tmp"
    chown -R "$mail_uid:$mail_gid" "$home"
    chmod -R 0700 "$home"
    printf '%s:{PLAIN}%s:%s:%s::%s::\n' "$name" "$password" "$mail_uid" "$mail_gid" "$home" >>"$users"
    {
      echo "DOVECOT_USER_$i=$name"
      echo "DOVECOT_PASSWORD_$i=$password"
      echo "DOVECOT_MAILDIR_$i=$home/Maildir"
    } >>"$env_tmp"
  done

  cat >"$runtime/dovecot.conf" <<CONF
base_dir = $runtime/run
state_dir = $runtime/state
log_path = $runtime/dovecot.log
instance_name = tovrin-test-$plain_port
protocols = imap
listen = 127.0.0.1
default_internal_user = $internal_user
default_internal_group = $(id -gn "$internal_user")
default_login_user = $login_user
first_valid_uid = 1
first_valid_gid = 1
disable_plaintext_auth = no
auth_mechanisms = plain login
# Wrong passwords are part of the tests; they must not cost seconds (a
# failed login still takes about 0.5 s: Dovecot answers failures in batches).
auth_failure_delay = 0
ssl = yes
ssl_cert = <$runtime/server.pem
ssl_key = <$runtime/server.key
mail_location = maildir:~/Maildir
mail_fsync = never
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u $users
}
userdb {
  driver = passwd-file
  args = username_format=%u $users
}
protocol imap {
  # Tests and benchmarks open many sessions of one user at once.
  mail_max_userip_connections = 200
}
service imap-login {
  inet_listener imap {
    address = 127.0.0.1
    port = $plain_port
  }
  inet_listener imaps {
    address = 127.0.0.1
    port = $tls_port
    ssl = yes
  }
}
# No growing delay after repeated failed logins from the same address.
service anvil {
  unix_listener anvil-auth-penalty {
    mode = 0
  }
}
CONF
  if [ "$(id -u)" -ne 0 ]; then
    # Only root may chroot or change user: every service runs unconfined as
    # the user who started the server.
    cat >>"$runtime/dovecot.conf" <<CONF
service anvil {
  chroot =
}
service imap-login {
  chroot =
}
CONF
  fi
  local ready=${DOVECOT_READY_PROCESSES:-0}
  if [ "$ready" -gt 0 ]; then
    cat >>"$runtime/dovecot.conf" <<CONF
service imap-login {
  service_count = 0
  process_min_avail = 4
}
service imap {
  process_min_avail = $ready
  service_count = 100
}
CONF
  fi

  # SEARCH SINCE counts days in the server's time zone. The daemon gets none
  # of our open files: a test runner waits for the pipes it handed us to close.
  (
    for fd in /proc/"$BASHPID"/fd/*; do
      fd=${fd##*/}
      if [ "$fd" -gt 2 ]; then eval "exec $fd>&-"; fi
    done
    exec env TZ=UTC dovecot -c "$runtime/dovecot.conf" </dev/null >/dev/null 2>"$runtime/startup.log"
  ) || true

  local pid=""
  for _ in $(seq 1 100); do
    if [ -s "$runtime/run/master.pid" ] &&
      (exec 3<>"/dev/tcp/127.0.0.1/$plain_port") 2>/dev/null &&
      (exec 3<>"/dev/tcp/127.0.0.1/$tls_port") 2>/dev/null; then
      pid=$(cat "$runtime/run/master.pid")
      break
    fi
    sleep 0.05
  done
  # Open ports are not yet a working server (a service that cannot start
  # leaves every login waiting): one login must succeed, or every test would
  # run into its time-out instead of seeing why.
  if [ -n "$pid" ] && ! DOVECOT_PORT=$plain_port DOVECOT_USER=user2 \
    DOVECOT_PASSWORD=$(sed -n 's/^DOVECOT_PASSWORD_2=//p' "$env_tmp") timeout 10 python3 - <<'PY'; then
import imaplib, os
with imaplib.IMAP4("127.0.0.1", int(os.environ["DOVECOT_PORT"]), timeout=5) as imap:
    imap.login(os.environ["DOVECOT_USER"], os.environ["DOVECOT_PASSWORD"])
    imap.logout()
PY
    pid=""
  fi
  if [ -z "$pid" ]; then
    echo "dovecot did not start; its log:" >&2
    cat "$runtime/startup.log" "$runtime/dovecot.log" >&2 || true
    [ -s "$runtime/run/master.pid" ] && kill -KILL "$(cat "$runtime/run/master.pid")" 2>/dev/null
    rm -rf "$runtime" "$env_tmp"
    exit 1
  fi
  echo "DOVECOT_PID=$pid" >>"$env_tmp"
  mv "$env_tmp" "$env_file"
}

case "$command" in
  start) start_server ;;
  stop) stop_server ;;
  *) usage ;;
esac
