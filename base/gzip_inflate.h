// Inflating a gzip stream held whole in memory: one gzip member (RFC 1952)
// of deflate data (RFC 1951), with the trailer's CRC-32 and length checked.
// The program carries its report tool's files this way. Plain C++.
#pragma once

#include "base/types.h"

#include <cstddef>
#include <cstdint>

namespace gzip {

enum class Result {
    ok,
    truncated,         // the input ends inside the member
    bad_header,        // no gzip member of deflate data, a reserved flag, a wrong header CRC
    bad_block,         // a reserved block type, a stored block's length check, unusable code lengths
    bad_code,          // bits no code of the block has, or a symbol deflate does not define
    distance_too_far,  // a copy from before the start of the output
    too_large,         // the output would be larger than the caller allows
    bad_crc,           // the trailer's CRC-32 is not the output's
    bad_length,        // the trailer's length is not the output's
    trailing_bytes,    // input left after the member
};

// The result's name as written above, for messages.
const char* result_name(Result result);

// Inflates the gzip member that makes up the whole of `input` into `output`,
// replacing what it held, never more than `max_output` bytes. On anything
// but Result::ok `output` is left empty: no caller sees part of a stream.
Result inflate(const std::uint8_t* input, std::size_t size, std::size_t max_output, ByteBuffer& output);

// The CRC-32 gzip uses (reflected polynomial 0xEDB88320). Pass the previous
// result as `crc` to continue over more bytes.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace gzip
