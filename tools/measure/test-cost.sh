#!/usr/bin/env bash
# What scripts/test costs on a clean clone: clones this checkout's commit
# (or the one named) into a scratch folder, runs scripts/test there without
# a compiler cache, and prints the steps' cost (scripts/test's own last
# lines: wall and CPU seconds), the machine's load before and after, and
# the test programs of each Wine suite by time.
#   tools/measure/test-cost.sh [commit] [folder]   (default HEAD, a new /tmp folder)
# The clone is left in the folder; its build takes about 1.5 GB.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
commit=$(git -C "$root" rev-parse "${1:-HEAD}") || exit 2
clone=${2:-$(mktemp -d /tmp/test-cost.XXXXXX)}
rm -rf "$clone"
git clone -q "$root" "$clone" && git -C "$clone" checkout -q "$commit" || exit 2
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER

echo "commit $(git -C "$clone" log -1 --format='%h %s' | cut -c1-72)"
echo "machine: $(nproc) processors; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
started=$(date +%s)
(cd "$clone" && scripts/test) > "$clone/test.log" 2>&1
status=$?
echo "scripts/test: exit $status, $(($(date +%s) - started)) s; load after: $(cut -d' ' -f1-3 /proc/loadavg)"
sed -n '/^what each step cost:/,/^total:/p' "$clone/test.log"
for suite in mingw64 mingw; do
  log=$clone/build/$suite/Testing/Temporary/LastTest.log
  [ -f "$log" ] || continue
  echo "test programs of the $suite suite, longest first (wall s):"
  awk '/^[0-9]+\/[0-9]+ Test: / {name=$3} /^Test time = / {printf "  %7.2f %s\n", $4, name}' "$log" |
    sort -rn | head -12
done
exit "$status"
