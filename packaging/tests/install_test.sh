#!/usr/bin/env bash
# Unpacks each package into a temporary root and runs its program from there: the installed
# layout must find its own library, QML modules and resources without the build tree.
set -euo pipefail
debs=$1
root=$(mktemp -d)
app_pid=""
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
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

# libofx is opened on the first OFX import, not linked: only the package's Depends brings it.
depends=$(dpkg-deb -f "$(ls "$debs"/dravik-finance_*.deb)" Depends)
grep -Eq '(^|, )libofx7(,|$| )' <<<"$depends" || fail "the app's Depends lacks libofx7: $depends"
echo "app: Depends names libofx7, which the app opens itself"

# The server: the packaged configuration, with the state moved into the temporary root. It
# tells a service manager when it is ready and when it stops (sd_notify), as its unit expects.
python3 - "$root" <<'PY' || fail "the packaged server did not serve"
import http.client, os, re, signal, socket, subprocess, sys
root = sys.argv[1]
notify = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
notify.bind(os.path.join(root, "notify"))
notify.settimeout(30)
env = dict(os.environ, NOTIFY_SOCKET=os.path.join(root, "notify"))
server = subprocess.Popen([root + "/fs/usr/bin/dravik-sync-server",
    "--config", root + "/fs/etc/dravik-sync-server/dravik-sync-server.conf", "--port", "0",
    "--database", root + "/sync.sqlite", "--secret-file", root + "/sync.secret",
    "--mail-log", root + "/mail.txt"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
    env=env, text=True)
try:
    assert notify.recv(4096) == b"READY=1", "no READY=1"
    port = None
    for line in server.stdout:
        m = re.match(r"listening on http://127\.0\.0\.1:(\d+)$", line.strip())
        if m:
            port = int(m.group(1))
            break
    assert port, "no listening line"
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    c.request("GET", "/healthz")
    assert c.getresponse().status == 200, "/healthz is not 200"
    server.send_signal(signal.SIGTERM)
    assert notify.recv(4096) == b"STOPPING=1", "no STOPPING=1"
    assert server.wait(timeout=30) == 0, "the server did not end cleanly"
except Exception as e:
    print("server:", e)
    server.kill()
    sys.exit(1)
PY
echo "server: started from the package with its configuration, ready and stopping told, /healthz 200"
