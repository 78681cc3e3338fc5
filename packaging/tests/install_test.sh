#!/usr/bin/env bash
# Unpacks each package into a temporary root and runs its program from there: the installed
# layout must find its own library, QML modules and resources without the build tree.
set -euo pipefail
debs=$1
root=$(mktemp -d)
app_pid="" server_pid=""
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$root/fs"; done

fail() { echo "FAIL: $*"; for f in "$root"/*.log; do echo "--- $f"; cat "$f"; done; exit 1; }

# The app: its library from the private folder of the unpacked tree, not from the build.
app=$root/fs/usr/bin/dravik-finance
lib=$(ldd "$app" | sed -n 's|^\s*libApp.so => \(.*\) (0x.*|\1|p')
case "$(readlink -f "$lib")" in
  "$root"/fs/usr/lib/*/dravik-finance/libApp.so) ;;
  *) fail "libApp.so is not taken from the unpacked tree: ${lib:-not found}" ;;
esac
home=$root/home
mkdir -p "$home"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_RUNTIME_DIR=$root QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
  "$app" >"$root/app.log" 2>&1 &
app_pid=$!
# Started for real once its store exists and the six default tags are in it.
store=$home/Documents/tallo.sqlite
for _ in $(seq 1 300); do
  kill -0 "$app_pid" 2>/dev/null || fail "the app ended early"
  if [ -f "$store" ] && [ "$(sqlite3 "file:$store?mode=ro" 'select count(*) from tags' 2>/dev/null)" = 6 ]; then
    break
  fi
  sleep 0.1
done
[ -f "$store" ] || fail "the app made no store in 30 s"
kill -0 "$app_pid" 2>/dev/null || fail "the app ended"
grep -qi "module .* is not installed\|failed to load\|QQmlApplicationEngine" "$root/app.log" \
  && fail "QML errors"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""
echo "app: started from the package, store made"

# The server: the packaged configuration, with the state moved into the temporary root.
conf=$root/fs/etc/dravik-sync-server/dravik-sync-server.conf
"$root/fs/usr/bin/dravik-sync-server" --config "$conf" --port 0 \
  --database "$root/sync.sqlite" --secret-file "$root/sync.secret" --mail-log "$root/mail.txt" \
  >"$root/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 300); do
  port=$(sed -n 's|^listening on http://127.0.0.1:\([0-9]*\)$|\1|p' "$root/server.log")
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || fail "the server ended early"
  sleep 0.1
done
[ -n "$port" ] || fail "the server did not listen"
python3 - "$port" <<'PY' || fail "/healthz did not answer 200"
import http.client, sys
c = http.client.HTTPConnection("127.0.0.1", int(sys.argv[1]), timeout=10)
c.request("GET", "/healthz")
sys.exit(0 if c.getresponse().status == 200 else 1)
PY
echo "server: started from the package with its configuration, /healthz 200"
