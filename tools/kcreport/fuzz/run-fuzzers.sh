#!/usr/bin/env bash
# Builds each parser of kcreport (and its command line), and hwcheck's gzip inflater, natively with
# libFuzzer and AddressSanitizer and runs it for a bounded time.
#   run-fuzzers.sh [SECONDS_EACH]      (default 60, or $FUZZ_SECONDS)
#   FUZZ_BUILD_DIR   where binaries and corpora go (default build/fuzz)
#   CXX              clang++ with libFuzzer (default clang++-14, else clang++)
#   FUZZ_TARGETS     which to run (default: smbios edid storage_descriptor text command_line inflate)
# Exit status is non-zero when a fuzzer finds a crash; its input is kept in
# the build folder as crash-*.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-${FUZZ_SECONDS:-60}}
out=${FUZZ_BUILD_DIR:-$root/build/fuzz}
if [ -z "${CXX:-}" ]; then
  CXX=$(command -v clang++-14 || command -v clang++)
fi
mkdir -p "$out"

parsers=(smbios edid gbk_text pci_id storage_descriptor)
sources=()
for parser in "${parsers[@]}"; do sources+=("$root/tools/kcreport/parsers/$parser.cpp"); done
sources+=("$root/base/gbk.cpp")  # the code page 936 rules the text parsers use
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I "$root")

# Seeds: a small SMBIOS table, a valid EDID block and a SATA disk's
# descriptor, so the fuzzers start past the header checks; for the inflater,
# its tests' streams made by real gzip (every kind of block and header).
python3 - "$out/corpus" <<'PY'
import os, struct, sys
corpus = sys.argv[1]
def seed(name, data):
    os.makedirs(os.path.join(corpus, name), exist_ok=True)
    open(os.path.join(corpus, name, "seed"), "wb").write(data)
def structure(kind, handle, fields, strings):
    body = bytes([kind, 4 + len(fields)]) + struct.pack("<H", handle) + fields
    return body + b"".join(s + b"\0" for s in strings) + (b"\0" if strings else b"\0\0")
array = bytearray(11); array[1] = 3
module = bytearray(30)
module[0:2] = struct.pack("<H", 0x1000); module[8:10] = struct.pack("<H", 4096)
module[12] = 1; module[14] = 0x18; module[19] = 2
table = (structure(1, 1, bytes([1, 2, 0, 0]), [b"Maker", b"Model"]) + structure(16, 0x1000, bytes(array), [])
         + structure(17, 0x20, bytes(module), [b"DIMM_A1", b"80CE000080CE"]) + structure(127, 0xFFFF, b"", []))
seed("smbios", bytes([0, 2, 7, 0]) + struct.pack("<I", len(table)) + table)
edid = bytearray(128)
edid[0:8] = bytes([0, 255, 255, 255, 255, 255, 255, 0]); edid[8:12] = bytes([0x10, 0xAC, 0x65, 0x40])
edid[21], edid[22] = 52, 32
edid[90:108] = bytes([0, 0, 0, 0xFC, 0]) + b"DELL U2412M\n "
edid[127] = (256 - sum(edid[:127]) % 256) % 256
seed("edid", bytes(edid))
strings = b"ATA\0WDC WD5000AAKX\01.0\0"
seed("storage_descriptor", struct.pack("<IIBBBBIIIIII", 0x28, 36 + len(strings), 0, 0, 0, 0, 36, 40, 55, 0, 11, 0) + strings)
PY

mkdir -p "$out/corpus/inflate"
cp "$root"/tests/base/gzip_fixtures/*.gz "$out/corpus/inflate/"

status=0
seed_line=$out/corpus/command_line/batch-line
mkdir -p "$out/corpus/command_line"
# The command line is UTF-16, as the system hands it over.
printf '%s' 'kcreport /r kcp /ini /SILENT /HW /NOICONS cpu.rpf' | iconv -f UTF-8 -t UTF-16LE > "$seed_line"
printf '%s' '"C:\kc\kcreport.exe" /json "보고서 🙂.json" /serials' | iconv -f UTF-8 -t UTF-16LE \
  > "$out/corpus/command_line/json-line"

read -r -a targets <<< "${FUZZ_TARGETS:-smbios edid storage_descriptor text command_line inflate}"
for target in "${targets[@]}"; do
  echo "== fuzz_$target: building"
  extra=()
  [ "$target" = command_line ] && extra=("$root/tools/kcreport/report/command_line.cpp"
                                         "$root/tools/kcreport/report/message.cpp")
  [ "$target" = inflate ] && extra=("$root/base/gzip_inflate.cpp")
  "$CXX" "${flags[@]}" "$here/fuzz_$target.cpp" "${sources[@]}" "${extra[@]}" -o "$out/fuzz_$target"
  mkdir -p "$out/corpus/$target"
  echo "== fuzz_$target: running ${seconds}s"
  if ! (cd "$out" && "./fuzz_$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        "corpus/$target" > "fuzz_$target.log" 2>&1); then
    echo "!! fuzz_$target found a fault: see $out/fuzz_$target.log"
    tail -n 40 "$out/fuzz_$target.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$out/fuzz_$target.log" | sed 's/^/   /'
  fi
done
exit $status
