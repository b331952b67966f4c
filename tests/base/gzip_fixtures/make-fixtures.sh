#!/usr/bin/env bash
# Makes the gzip fixtures of gzip_inflate_tests with the machine's gzip, from
# the same known bytes the test builds (known_bytes in gzip_inflate_tests.cpp).
# The results are committed; run again only to change them.
#   empty, fixed, dynamic, stored: one block of each kind (empty: a fixed
#     block holding only its end)
#   far_match: a copy from 32,300 bytes back, and runs copied from 1 back
#   mixed: --rsyncable, which ends blocks where the content says: dynamic,
#     empty stored, fixed, empty stored, stored with data, dynamic
#   named: gzip without -n, so the header holds a name and a time
#   all_fields: the fixed stream's data under a header with every optional
#     field (extra, name, comment, header CRC), which gzip never writes
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
def lcg_bytes(seed, count):
    x, out = seed, bytearray()
    for _ in range(count):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out.append((x >> 16) & 0xFF)
    return bytes(out)
def numbered_lines(first, count):
    return b"".join(b"%03d the quick brown fox jumps over the lazy dog\n" % i for i in range(first, first + count))
known = {
    "empty": b"",
    "fixed": b"hello hello hello, world\n",
    "dynamic": numbered_lines(0, 200),
    "stored": lcg_bytes(1, 600),
    "far_match": lcg_bytes(7, 300) + b"a" * 32000 + lcg_bytes(7, 300),
    "mixed": numbered_lines(0, 60) + lcg_bytes(3, 12000) + numbered_lines(60, 60),
}
for name, data in known.items():
    with open(os.path.join(work, name), "wb") as f:
        f.write(data)
PY

for name in empty fixed dynamic stored far_match; do
  gzip -9 -n -c "$work/$name" > "$here/$name.gz"
done
gzip -9 -n --rsyncable -c "$work/mixed" > "$here/mixed.gz"
cp "$work/fixed" "$work/hello.txt"
touch -d '2024-01-02 03:04:05 UTC' "$work/hello.txt"
gzip -9 -c "$work/hello.txt" > "$here/named.gz"

python3 - "$here/fixed.gz" "$here/all_fields.gz" <<'PY'
import struct, sys, zlib
member = open(sys.argv[1], "rb").read()
FTEXT, FHCRC, FEXTRA, FNAME, FCOMMENT = 1, 2, 4, 8, 16
extra = b"KC" + struct.pack("<H", 3) + b"\x01\x02\x03"
header = bytes([0x1F, 0x8B, 8, FTEXT | FHCRC | FEXTRA | FNAME | FCOMMENT]) + struct.pack("<I", 1700000000) + bytes([2, 3])
header += struct.pack("<H", len(extra)) + extra
header += "报告.txt".encode("gbk") + b"\0" + b"made by hand\0"
header += struct.pack("<H", zlib.crc32(header) & 0xFFFF)
open(sys.argv[2], "wb").write(header + member[10:])
PY
ls -l "$here"/*.gz
