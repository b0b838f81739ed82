#!/usr/bin/env bash
# Runs the sound generator again into a fresh folder: every file must match the build's byte for byte.
set -u
generator="$1"
resources="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$generator" "$work" || { echo "FAIL: the generator failed"; exit 1; }
count=0
for made in "$work"/assets/*/*.ogg; do
  relative="${made#"$work"/}"
  cmp -s "$made" "$resources/$relative" || { echo "FAIL: $relative differs"; exit 1; }
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "FAIL: nothing generated"; exit 1; }
echo "$count sounds are the same on a second run"
