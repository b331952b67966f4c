#!/usr/bin/env bash
# What hwcheck.exe (and the kcreport.exe inside it) are made of, in bytes:
# the embedded report tool (its files as the gzip streams the build made,
# named in app/hwcheck_report_tool.rc), the pictures and icons, and code and data by
# where they come from (our code, the GDI+ wrappers of gfx/, the C++ runtime,
# the C runtime with its threads), from the link maps written beside the
# programs; what is left is headers, import tables, relocations and section
# alignment.
# Usage: tools/measure/exe-size.sh [build folder]   (default: build/mingw,
# the shipped 32-bit programs; it needs bin/hwcheck.exe, bin/hwcheck.map,
# bin/kcreport.exe and bin/kcreport.map)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build/mingw}" && pwd)
bin=$build/bin
tool_script=$build/app/hwcheck_report_tool.rc
for file in hwcheck.exe hwcheck.map kcreport.exe kcreport.map; do
  [ -f "$bin/$file" ] || { echo "no $bin/$file: build hwcheck and kcreport first"; exit 1; }
done
[ -f "$tool_script" ] || { echo "no $tool_script: configure the build first"; exit 1; }
objdump=$(command -v i686-w64-mingw32-objdump || command -v x86_64-w64-mingw32-objdump)

# Raw (file) size of a section of a program.
section_size() {
  "$objdump" -h "$1" | awk -v name="$2" '$2 == name { print strtonum_hex($3) }
    function strtonum_hex(h,   i, n, c) {
      n = 0; h = tolower(h)
      for (i = 1; i <= length(h); i++) { c = index("0123456789abcdef", substr(h, i, 1)) - 1; n = n * 16 + c }
      return n
    }'
}

# Bytes of code and data in a link map by origin: "origin bytes" lines.
parts_of_map() {
  awk '
    function hex(h,   i, n) { n = 0; h = tolower(h); sub(/^0x/, "", h)
      for (i = 1; i <= length(h); i++) n = n * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
      return n }
    function origin(file) {
      if (file ~ /libstdc\+\+|libgcc/) return "C++ runtime (libstdc++, libgcc)"
      if (file ~ /^\/usr/) {
        if (file ~ /lib(kernel32|user32|gdi32|gdiplus|advapi32|shell32|comctl32|ole32|oleaut32|msimg32|setupapi|version|uuid|comdlg32|winspool)\.a/)
          return "import stubs"
        return "C runtime and threads (mingw-w64)"
      }
      if (file ~ /libhw_gfx\.a/) return "GDI+ wrappers (gfx/)"
      return "our code"
    }
    function count(section, size, file) {
      if (section !~ /^\.(text|rdata|data|eh_frame|pdata|xdata)/) return
      bytes[origin(file)] += hex(size)
    }
    /^Linker script and memory map/ { map = 1; next }
    !map { next }
    /^ \.[^ ]+ +0x[0-9a-f]+ +0x[0-9a-f]+ / { count($1, $3, $4); pending = ""; next }
    /^ \.[^ ]+$/ { pending = $1; next }
    pending != "" && /^ +0x[0-9a-f]+ +0x[0-9a-f]+ / { count(pending, $2, $3); pending = ""; next }
    { pending = "" }
    END { for (o in bytes) print o "\t" bytes[o] }' "$1"
}

commas() { printf "%s" "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }
row() { printf "  %-40s %10s\n" "$1" "$(commas "$2")"; }

report() {
  local exe=$1 map=$2 tool_script=${3:-}
  local total rsrc tool_bytes=0 pictures known=0 line file
  total=$(stat -c %s "$exe")
  rsrc=$(section_size "$exe" .rsrc); rsrc=${rsrc:-0}
  printf "%s: %s bytes\n" "$(basename "$exe")" "$(commas "$total")"
  if [ -n "$tool_script" ]; then
    while IFS= read -r file; do
      row "the embedded $(basename "$file" .gz), gzip" "$(stat -c %s "$file")"
      tool_bytes=$((tool_bytes + $(stat -c %s "$file")))
    done < <(sed -n 's/^.* RCDATA "\(.*\)"$/\1/p' "$tool_script")
  fi
  pictures=$((rsrc - tool_bytes))
  [ "$pictures" -eq 0 ] || row "pictures, icons and other resources" "$pictures"
  while IFS=$'\t' read -r origin bytes; do
    [ "$bytes" -eq 0 ] || row "$origin" "$bytes"
    known=$((known + bytes))
  done < <(parts_of_map "$map" | sort -t$'\t' -k2 -nr)
  row "headers, imports, relocations, padding" "$((total - rsrc - known))"
}

report "$bin/hwcheck.exe" "$bin/hwcheck.map" "$tool_script"
report "$bin/kcreport.exe" "$bin/kcreport.map"
