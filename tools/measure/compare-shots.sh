#!/usr/bin/env bash
# Takes the screenshots of two builds on this machine, one after the other,
# and says for each shot how many pixels differ and where (the box around
# them, w x h + x + y): how a change shows at a DPI, or that it does not.
# Shots of one machine only: fonts and anti-aliasing differ between
# machines, so committed shots are no reference.
# Usage: tools/measure/compare-shots.sh <build folder before> <build folder after>
#   HW_SHOTS and HW_SHOTS_DPI as tools/measure/screenshots.sh takes them.
# Each build folder needs what the shots start (hwcheck, hwcheck_fixture,
# hwcheck_short_limit, ui_poke, gallery). Prints "same" for a shot whose
# pixels all match.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[ $# -eq 2 ] || { echo "usage: $0 <build before> <build after>"; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
HW_SHOTS_BUILD=$1 "$root/tools/measure/screenshots.sh" "$scratch/before" > "$scratch/before.log" 2>&1 ||
  { cat "$scratch/before.log"; exit 1; }
HW_SHOTS_BUILD=$2 "$root/tools/measure/screenshots.sh" "$scratch/after" > "$scratch/after.log" 2>&1 ||
  { cat "$scratch/after.log"; exit 1; }
grep "detecting shots differ" "$scratch/before.log" "$scratch/after.log" | sed "s|$scratch/||" || true
for before in "$scratch"/before/*.png; do
  name=$(basename "$before")
  after="$scratch/after/$name"
  if [ ! -f "$after" ]; then
    echo "$name: only before"
    continue
  fi
  pixels=$(compare -metric AE "$before" "$after" null: 2>&1 || true)
  if [ "$pixels" = 0 ]; then
    echo "$name: same"
  else
    # compare ends with 1 when the pictures differ: that is the answer, not a failure.
    box=$({ compare "$before" "$after" -compose src -highlight-color white -lowlight-color black png:- 2>/dev/null ||
      true; } | convert - -trim -format '%wx%h%O' info: 2>/dev/null || echo "?")
    echo "$name: $pixels pixels differ, within $box"
  fi
done
