#!/usr/bin/env bash
# A real Apache 2 with mod_dav for the WebDAV tests, on 127.0.0.1 only.
#
#   bash apache.sh start DIR   starts it and writes DIR/apache.env
#   bash apache.sh stop DIR    stops it by its PID
#
# Everything lives in a folder of its own under /tmp (named in
# DIR/apache.env): its ServerRoot, PidFile, DavLockDB, a Basic-auth password
# file and the DAV folders. As root the workers run as www-data, which may
# not reach a build tree inside a private folder; /tmp it always can. A
# second port speaks TLS with a certificate for 127.0.0.1 issued by a
# throw-away CA made here, so https tests verify the server properly instead
# of switching checks off.
#
# /dav/ gives content ETags, which are strong at once; /dav-mtime/ keeps
# Apache's default ETags, weak during the first second after a write.
set -euo pipefail
# The server programs live in /usr/sbin, which an ordinary user's PATH lacks.
export PATH="$PATH:/usr/sbin:/sbin"

action=${1:?start or stop}
base=${2:?folder for the server}
mkdir -p "$base"
base=$(cd "$base" && pwd)
env_file="$base/apache.env"

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

stop_server() {
  [ -f "$env_file" ] || return 0
  local root
  root=$(sed -n 's/^APACHE_RUNTIME_DIR=//p' "$env_file" | head -n 1)
  if [ -f "$root/httpd.pid" ]; then
    local pid
    pid=$(cat "$root/httpd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  case "$root" in
    /tmp/tovrin-apache.*) rm -rf "$root" ;;
  esac
  rm -f "$env_file"
}

if [ "$action" = stop ]; then
  stop_server
  exit 0
fi
[ "$action" = start ] || { echo "usage: apache.sh start|stop DIR" >&2; exit 2; }

stop_server
root=$(mktemp -d /tmp/tovrin-apache.XXXXXX)
chmod 0755 "$root"
mkdir -p "$root/htdocs/dav" "$root/htdocs/dav-mtime" "$root/logs" "$root/lock" "$root/tls"

user=tovrin
password=$(python3 -c 'import secrets; print(secrets.token_hex(12))')
htpasswd -bcB "$root/passwd" "$user" "$password" 2>/dev/null

# A CA and a server certificate for the IP address 127.0.0.1 (no DNS name,
# so https://localhost/ must fail the host-name check).
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
  -subj "/CN=Tovrin test CA" -keyout "$root/tls/ca.key" -out "$root/tls/ca.pem" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
  -subj "/CN=127.0.0.1" -keyout "$root/tls/server.key" -out "$root/tls/server.csr" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n' >"$root/tls/ext.cnf"
openssl x509 -req -in "$root/tls/server.csr" -CA "$root/tls/ca.pem" -CAkey "$root/tls/ca.key" \
  -CAcreateserial -days 2 -extfile "$root/tls/ext.cnf" -out "$root/tls/server.pem" 2>/dev/null

# Apache refuses to serve as root; then its workers run as www-data.
run_as=""
if [ "$(id -u)" -eq 0 ]; then
  run_as="User www-data
Group www-data"
  chown -R www-data:www-data "$root/htdocs" "$root/lock"
fi

modules=/usr/lib/apache2/modules
port=""
tls_port=""
for attempt in 1 2 3 4 5; do
  port=$(free_port)
  tls_port=$(free_port)
  cat >"$root/httpd.conf" <<EOF
ServerRoot "$root"
ServerName 127.0.0.1
Listen 127.0.0.1:$port
Listen 127.0.0.1:$tls_port
PidFile "$root/httpd.pid"
ErrorLog "$root/logs/error.log"
LogLevel warn
# One line per request, for tests that check which requests a sync made.
LogFormat "%m %U %>s %{If-Match}i" requests
CustomLog "$root/logs/requests.log" requests
$run_as
LoadModule mpm_event_module $modules/mod_mpm_event.so
LoadModule authn_core_module $modules/mod_authn_core.so
LoadModule authn_file_module $modules/mod_authn_file.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule authz_user_module $modules/mod_authz_user.so
LoadModule auth_basic_module $modules/mod_auth_basic.so
LoadModule dav_module $modules/mod_dav.so
LoadModule dav_fs_module $modules/mod_dav_fs.so
LoadModule mime_module $modules/mod_mime.so
LoadModule alias_module $modules/mod_alias.so
LoadModule socache_shmcb_module $modules/mod_socache_shmcb.so
LoadModule ssl_module $modules/mod_ssl.so
TypesConfig /dev/null
DocumentRoot "$root/htdocs"
DavLockDB "$root/lock/DavLock"
Timeout 30
KeepAlive On
StartServers 1
ServerLimit 2
ThreadsPerChild 16
MaxRequestWorkers 32
# Apache marks a file's ETag weak during the first second after a write, and
# a weak ETag never satisfies If-Match; content ETags are always strong.
FileETag Digest
<Directory "$root/htdocs">
  Require all granted
</Directory>
<Directory "$root/htdocs/dav-mtime">
  FileETag MTime Size
</Directory>
<LocationMatch "^/dav(-mtime)?/">
  Dav On
  AuthType Basic
  AuthName "Tovrin tests"
  AuthBasicProvider file
  AuthUserFile "$root/passwd"
  Require valid-user
</LocationMatch>
# For redirect tests: the same DAV folder under another path.
Redirect 307 /moved/ http://127.0.0.1:$port/dav/
<VirtualHost 127.0.0.1:$tls_port>
  SSLEngine on
  SSLCertificateFile "$root/tls/server.pem"
  SSLCertificateKeyFile "$root/tls/server.key"
</VirtualHost>
SSLSessionCache "shmcb:$root/logs/ssl_cache(51200)"
EOF
  if apache2 -f "$root/httpd.conf" -k start 2>>"$root/logs/start.log"; then
    for _ in $(seq 50); do
      [ -s "$root/httpd.pid" ] && python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
      sleep 0.1
    done
    if [ -s "$root/httpd.pid" ]; then
      break
    fi
  fi
  port=""
done
fail() {
  echo "$1; its log:" >&2
  cat "$root/logs/"*.log >&2 || true
  [ -s "$root/httpd.pid" ] && kill "$(cat "$root/httpd.pid")" 2>/dev/null
  rm -rf "$root"
  exit 1
}
[ -n "$port" ] || fail "apache did not start"
# A server that answers is not yet one that can write its DAV folder: one
# upload must work, or every test would fail on its own without saying why.
status=$(APACHE_PORT=$port APACHE_USER=$user APACHE_PASSWORD=$password python3 - <<'PY' || true
import base64, http.client, os
auth = base64.b64encode(f"{os.environ['APACHE_USER']}:{os.environ['APACHE_PASSWORD']}".encode())
headers = {"Authorization": "Basic " + auth.decode()}
statuses = []
for method in ("PUT", "DELETE"):
    connection = http.client.HTTPConnection("127.0.0.1", int(os.environ["APACHE_PORT"]), timeout=5)
    connection.request(method, "/dav/probe", body=b"" if method == "PUT" else None, headers=headers)
    statuses.append(str(connection.getresponse().status))
    connection.close()
print(" ".join(statuses))
PY
)
[ "$status" = "201 204" ] || fail "apache cannot write its DAV folder (PUT and DELETE gave ${status:-no answer})"

cat >"$env_file" <<EOF
APACHE_HOST=127.0.0.1
APACHE_PORT=$port
APACHE_TLS_PORT=$tls_port
APACHE_DAV_URL=http://127.0.0.1:$port/dav/
APACHE_MTIME_DAV_URL=http://127.0.0.1:$port/dav-mtime/
APACHE_TLS_DAV_URL=https://127.0.0.1:$tls_port/dav/
APACHE_USER=$user
APACHE_PASSWORD=$password
APACHE_CA_FILE=$root/tls/ca.pem
APACHE_REQUEST_LOG=$root/logs/requests.log
APACHE_RUNTIME_DIR=$root
EOF
chmod 600 "$env_file"
