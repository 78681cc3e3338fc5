#!/usr/bin/env bash
# Lintian on both packages: no errors and no warnings (overrides say why where one is meant).
set -euo pipefail
dir=$1
status=0
for deb in "$dir"/*.deb; do
  echo "== lintian $(basename "$deb")"
  # Runs as root in CI; lintian refuses to unpack as root unless told.
  out=$(lintian --allow-root --fail-on error,warning --display-info "$deb" 2>&1) || status=1
  echo "$out"
done
exit $status
