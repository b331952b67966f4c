// libFuzzer target: gzip streams as hwcheck carries the report tool's files.
// Beyond crashes and out-of-bounds access: a stream that inflates stays
// within the limit and matches its trailer, and a failure leaves nothing.
#include <cstddef>
#include <cstdint>

#include "base/gzip_inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t kLimit = 1 << 20;
    ByteBuffer output(3, 'x');
    const gzip::Result result = gzip::inflate(data, size, kLimit, output);
    if (result != gzip::Result::ok) {
        if (!output.empty()) __builtin_trap();
        return 0;
    }
    if (output.size() > kLimit || size < 18) __builtin_trap();
    const std::uint8_t* trailer = data + size - 8;
    const std::uint32_t crc = trailer[0] | trailer[1] << 8 | trailer[2] << 16 | std::uint32_t(trailer[3]) << 24;
    if (gzip::crc32(output.data(), output.size()) != crc) __builtin_trap();
    return 0;
}
