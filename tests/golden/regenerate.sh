#!/usr/bin/env bash
# Writes the golden outputs again from lumvex-dump (the first argument, or
# build/lumvex-dump): --all and --all --json of every fixture, run in the
# fixture directory and in the tests' time zone, as the golden test runs it.
# Run it only when a change of the output is meant, and read the diff.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DUMP=$(realpath "${1:-$HERE/../../build/lumvex-dump}")
FIXTURES="$HERE/../fixtures"

cd "$FIXTURES"
for fixture in *.exe *.dll; do
  TZ=Asia/Shanghai "$DUMP" "$fixture" --all >"$HERE/$fixture.all.txt"
  TZ=Asia/Shanghai "$DUMP" "$fixture" --all --json >"$HERE/$fixture.all.json"
done
echo "golden outputs written to $HERE"
