#!/usr/bin/env bash
# Requests/s and p99 latency of dravik-sync-server under wrk on 127.0.0.1: pushes (a newer
# row each), pulls (a device that is up to date) and /healthz at 1, 16, 64 and 256 keep-alive
# connections, 5 seconds each (WRK_DURATION to change it).
#   bench/server/wrk-load.sh [sqlite|postgres] [SERVER_BINARY]
# The server defaults to the bench build's: cmake --preset bench && cmake --build --preset
# bench --target dravik-sync-server.
set -euo pipefail
backend=${1:-sqlite}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server=${2:-$root/build/bench/server/dravik-sync-server}
duration=${WRK_DURATION:-5s}
dir=$(mktemp -d /tmp/dravik-wrk.XXXXXX)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  if [ "$backend" = postgres ]; then bash "$root/tests/server/pg-cluster" stop "$dir/pg" || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

database=$dir/sync.sqlite
if [ "$backend" = postgres ]; then
  bash "$root/tests/server/pg-cluster" start "$dir/pg"
  database="postgres:$(cat "$dir/pg")"
fi
"$server" --port 0 --database "$database" --mail-log "$dir/mail.log" --secret-file "$dir/secret" \
  --log-requests false --auth-per-ip-per-minute 100000 --max-connections-per-ip 100000 \
  >"$dir/out" 2>"$dir/err" &
pid=$!
for _ in $(seq 300); do grep -q "listening on" "$dir/out" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's|.*listening on http://[^ ]*:\([0-9]*\).*|\1|p' "$dir/out")
[ -n "$port" ] || { cat "$dir/out" "$dir/err" >&2; exit 1; }

# 100 accounts that push and 100 that only pull, signed in through the mail log.
signin() {
  python3 - "$port" "$dir/mail.log" "$1" <<'PY'
import json, sys, urllib.request
port, log, prefix = sys.argv[1], sys.argv[2], sys.argv[3]
def post(path, body):
    req = urllib.request.Request(f"http://127.0.0.1:{port}{path}", json.dumps(body).encode(),
                                 {"Content-Type": "application/json"})
    return urllib.request.urlopen(req).read()
tokens = []
for i in range(100):
    email = f"{prefix}{i}@example.com"
    post("/v1/auth/request", {"email": email})
    marker = f" to {email}: sign-in code "
    code = [l.split(marker)[1].strip() for l in open(log) if marker in l][-1]
    answer = json.loads(post("/v1/auth/verify", {"email": email, "code": code, "device_name": "bench"}))
    tokens.append(answer["token"])
print(" ".join(tokens))
PY
}
push_tokens=$(signin push)
pull_tokens=$(signin pull)

# wrk prints latencies as 850.00us, 1.25ms or 1.02s.
ms() { awk '{ v = $1; if (v ~ /us$/) { sub(/us$/, "", v); v /= 1000 } else if (v ~ /ms$/) { sub(/ms$/, "", v) } else if (v ~ /s$/) { sub(/s$/, "", v); v *= 1000 } printf "%.2f", v }'; }

printf "%-8s %-8s %6s %12s %9s\n" backend request conns requests/s "p99 ms"
for kind in push pull healthz; do
  for conns in 1 16 64 256; do
    threads=$(( conns < 4 ? conns : 4 ))
    args=(-t "$threads" -c "$conns" -d "$duration" --latency)
    path=/healthz
    tokens=
    if [ "$kind" != healthz ]; then
      args+=(-s "$here/wrk/$kind.lua")
      path=/v1/sync
      tokens=$push_tokens
      [ "$kind" = pull ] && tokens=$pull_tokens
    fi
    out=$(TOKENS=$tokens wrk "${args[@]}" "http://127.0.0.1:$port$path")
    rps=$(awk '/^Requests\/sec/ { printf "%.0f", $2 }' <<<"$out")
    p99=$(awk '$1 == "99%" { print $2 }' <<<"$out" | ms)
    bad=$(awk '/Non-2xx/ { print $NF }' <<<"$out")
    printf "%-8s %-8s %6d %12s %9s%s\n" "$backend" "$kind" "$conns" "$rps" "$p99" "${bad:+  ($bad answers not 200)}"
  done
done
