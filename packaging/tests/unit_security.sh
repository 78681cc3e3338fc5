#!/usr/bin/env bash
# The service unit's hardening, as systemd rates it: exposure 2.0 or better.
set -euo pipefail
unit=$1
systemd-analyze verify --man=no "$unit" 2>&1 | grep -v "Failed to create\|not executable\|/usr/bin/dravik-sync-server" || true
out=$(systemd-analyze security --offline=true --no-pager "$unit" 2>&1) || true
echo "$out" | tail -3
score=$(echo "$out" | sed -n 's/.*Overall exposure level for .*: \([0-9.]*\).*/\1/p')
[ -n "$score" ] || { echo "no exposure level in the output"; exit 1; }
echo "exposure: $score"
awk -v s="$score" 'BEGIN { exit !(s <= 2.0) }'
