#include "base/gzip_inflate.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace gzip {

namespace {

// --- CRC-32 -----------------------------------------------------------------

constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = make_crc_table();

// --- Reading bits -------------------------------------------------------------

// Deflate packs its bits from the least significant end of each byte, bytes
// in order. Bytes are taken only as bits are asked for, so what is held
// after a read is always part of the byte last taken.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The next `count` (at most 16) bits as a number, first bit lowest;
    // false when the input ends first.
    bool bits(unsigned count, std::uint32_t& value) {
        while (held_ < count) {
            if (next_ == size_) return false;
            buffer_ |= std::uint32_t(data_[next_++]) << held_;
            held_ += 8;
        }
        value = buffer_ & ((std::uint32_t(1) << count) - 1);
        buffer_ >>= count;
        held_ -= count;
        return true;
    }

    // Whole bytes from the next byte boundary, as a stored block's and the
    // trailer's are: the rest of the byte being read is dropped. False when
    // fewer are left.
    bool bytes(std::size_t count, const std::uint8_t*& start) {
        buffer_ = 0;
        held_ = 0;
        if (size_ - next_ < count) return false;
        start = data_ + next_;
        next_ += count;
        return true;
    }

    std::size_t bytes_left() const { return size_ - next_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
    std::uint32_t buffer_ = 0;
    unsigned held_ = 0;
};

// --- Huffman codes ------------------------------------------------------------

const unsigned kMaxCodeBits = 15;
const unsigned kLiteralLengthSymbols = 288;  // the fixed code's count; a block's own has at most 286
const unsigned kDistanceSymbols = 32;        // the fixed code's count; a block's own has at most 30
const unsigned kEndOfBlock = 256;

// A canonical Huffman code (RFC 1951, 3.2.2) as decoding needs it: how many
// codes each length has, and the symbols in code order (shorter codes first,
// equal lengths by symbol value), which is the order of their code values.
struct HuffmanCode {
    std::uint16_t count_of_length[kMaxCodeBits + 1] = {};
    std::uint16_t symbols[kLiteralLengthSymbols] = {};
};

// Builds the code for symbols 0..count-1 from their code lengths (0: not
// used). False when the lengths ask for more codes than there are bit
// patterns. A set that leaves patterns unused is kept: decoding fails on
// such a pattern.
bool build_code(HuffmanCode& code, const std::uint8_t* lengths, unsigned count) {
    std::fill(std::begin(code.count_of_length), std::end(code.count_of_length), 0);
    for (unsigned symbol = 0; symbol < count; ++symbol) ++code.count_of_length[lengths[symbol]];
    code.count_of_length[0] = 0;

    int patterns_left = 1;
    for (unsigned length = 1; length <= kMaxCodeBits; ++length) {
        patterns_left = patterns_left * 2 - code.count_of_length[length];
        if (patterns_left < 0) return false;
    }

    std::uint16_t first_of_length[kMaxCodeBits + 2] = {};
    for (unsigned length = 1; length <= kMaxCodeBits; ++length)
        first_of_length[length + 1] = first_of_length[length] + code.count_of_length[length];
    for (unsigned symbol = 0; symbol < count; ++symbol)
        if (lengths[symbol] != 0) code.symbols[first_of_length[lengths[symbol]]++] = std::uint16_t(symbol);
    return true;
}

// Reads one symbol. A code's bits come most significant first, so the
// value read so far is compared with the range of codes of each length in
// turn: codes of length n are first..first+count-1, and the first code of
// length n+1 is (first + count) * 2.
Result decode_symbol(BitReader& in, const HuffmanCode& code, unsigned& symbol) {
    unsigned value = 0, first = 0, index = 0;
    for (unsigned length = 1; length <= kMaxCodeBits; ++length) {
        std::uint32_t bit;
        if (!in.bits(1, bit)) return Result::truncated;
        value |= bit;
        const unsigned count = code.count_of_length[length];
        if (value - first < count) {  // value < first wraps round and fails
            symbol = code.symbols[index + (value - first)];
            return Result::ok;
        }
        index += count;
        first = (first + count) << 1;
        value <<= 1;
    }
    return Result::bad_code;
}

// --- Lengths and distances (RFC 1951, 3.2.5) ----------------------------------

const std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const std::uint8_t kLengthExtraBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const std::uint16_t kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                         33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const std::uint8_t kDistanceExtraBits[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The order in which a dynamic block gives the code lengths of its code-length code.
const std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// --- Inflating ----------------------------------------------------------------

class Inflater {
public:
    Inflater(BitReader& in, ByteBuffer& out, std::size_t max_output) : in_(in), out_(out), max_output_(max_output) {}

    // Every block up to and including the one marked last.
    Result blocks() {
        for (;;) {
            std::uint32_t last, type;
            if (!in_.bits(1, last) || !in_.bits(2, type)) return Result::truncated;
            Result result = Result::bad_block;  // type 3 is reserved
            if (type == 0) result = stored_block();
            if (type == 1) result = fixed_block();
            if (type == 2) result = dynamic_block();
            if (result != Result::ok || last) return result;
        }
    }

private:
    Result stored_block() {
        const std::uint8_t* header;
        if (!in_.bytes(4, header)) return Result::truncated;
        const unsigned length = header[0] | header[1] << 8;
        const unsigned length_complement = header[2] | header[3] << 8;
        if (length != (~length_complement & 0xFFFFu)) return Result::bad_block;
        const std::uint8_t* data;
        if (!in_.bytes(length, data)) return Result::truncated;
        if (length > max_output_ - out_.size()) return Result::too_large;
        out_.insert(out_.end(), data, data + length);
        return Result::ok;
    }

    Result fixed_block() {
        std::uint8_t lengths[kLiteralLengthSymbols + kDistanceSymbols];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        std::fill(lengths + 288, lengths + 320, 5);
        build_code(literal_length_, lengths, kLiteralLengthSymbols);
        build_code(distance_, lengths + kLiteralLengthSymbols, kDistanceSymbols);
        return coded_data();
    }

    Result dynamic_block() {
        std::uint32_t literal_lengths, distances, code_length_lengths;
        if (!in_.bits(5, literal_lengths) || !in_.bits(5, distances) || !in_.bits(4, code_length_lengths))
            return Result::truncated;
        literal_lengths += 257;
        distances += 1;
        code_length_lengths += 4;
        if (literal_lengths > 286 || distances > 30) return Result::bad_block;

        std::uint8_t lengths[kLiteralLengthSymbols + kDistanceSymbols] = {};
        for (unsigned i = 0; i < code_length_lengths; ++i) {
            std::uint32_t length;
            if (!in_.bits(3, length)) return Result::truncated;
            lengths[kCodeLengthOrder[i]] = std::uint8_t(length);
        }
        HuffmanCode code_length_code;
        if (!build_code(code_length_code, lengths, 19)) return Result::bad_block;

        // One sequence of lengths for both codes: a repeat may run from the
        // literal/length lengths on into the distance lengths.
        const unsigned total = literal_lengths + distances;
        unsigned filled = 0;
        while (filled < total) {
            unsigned symbol;
            if (Result result = decode_symbol(in_, code_length_code, symbol); result != Result::ok) return result;
            if (symbol < 16) {
                lengths[filled++] = std::uint8_t(symbol);
                continue;
            }
            std::uint8_t repeated = 0;
            std::uint32_t times;
            bool read;
            if (symbol == 16) {
                if (filled == 0) return Result::bad_block;  // nothing to repeat yet
                repeated = lengths[filled - 1];
                read = in_.bits(2, times);
                times += 3;
            } else if (symbol == 17) {
                read = in_.bits(3, times);
                times += 3;
            } else {
                read = in_.bits(7, times);
                times += 11;
            }
            if (!read) return Result::truncated;
            if (times > total - filled) return Result::bad_block;
            std::fill(lengths + filled, lengths + filled + times, repeated);
            filled += times;
        }
        // Without a code for the end of the block, the block could not end.
        if (lengths[kEndOfBlock] == 0) return Result::bad_block;
        if (!build_code(literal_length_, lengths, literal_lengths) ||
            !build_code(distance_, lengths + literal_lengths, distances))
            return Result::bad_block;
        return coded_data();
    }

    // Literals and copies up to the end-of-block code.
    Result coded_data() {
        for (;;) {
            unsigned symbol;
            if (Result result = decode_symbol(in_, literal_length_, symbol); result != Result::ok) return result;
            if (symbol < 256) {
                if (out_.size() == max_output_) return Result::too_large;
                out_.push_back(std::uint8_t(symbol));
                continue;
            }
            if (symbol == kEndOfBlock) return Result::ok;

            const unsigned length_index = symbol - 257;
            if (length_index >= std::size(kLengthBase)) return Result::bad_code;
            std::uint32_t extra;
            if (!in_.bits(kLengthExtraBits[length_index], extra)) return Result::truncated;
            const std::size_t length = kLengthBase[length_index] + extra;

            unsigned distance_index;
            if (Result result = decode_symbol(in_, distance_, distance_index); result != Result::ok) return result;
            if (distance_index >= std::size(kDistanceBase)) return Result::bad_code;
            if (!in_.bits(kDistanceExtraBits[distance_index], extra)) return Result::truncated;
            const std::size_t distance = kDistanceBase[distance_index] + extra;

            if (distance > out_.size()) return Result::distance_too_far;
            if (length > max_output_ - out_.size()) return Result::too_large;
            // Byte by byte: a copy may overlap what it writes (distance < length).
            std::size_t from = out_.size() - distance;
            for (std::size_t i = 0; i < length; ++i) {
                const std::uint8_t byte = out_[from + i];
                out_.push_back(byte);
            }
        }
    }

    BitReader& in_;
    ByteBuffer& out_;
    const std::size_t max_output_;
    HuffmanCode literal_length_;
    HuffmanCode distance_;
};

std::uint32_t little_endian32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// The member's header (RFC 1952, 2.3); on ok `header_size` is where the
// deflate data starts.
Result read_header(const std::uint8_t* input, std::size_t size, std::size_t& header_size) {
    enum : std::uint8_t { kText = 1, kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16, kReserved = 0xE0 };
    const std::size_t kFixedPart = 10;  // magic, method, flags, time, extra flags, system
    if (size < kFixedPart) return Result::truncated;
    if (input[0] != 0x1F || input[1] != 0x8B || input[2] != 8 /* deflate */) return Result::bad_header;
    const std::uint8_t flags = input[3];
    if (flags & kReserved) return Result::bad_header;

    std::size_t at = kFixedPart;
    if (flags & kExtra) {
        if (size - at < 2) return Result::truncated;
        const std::size_t extra_size = input[at] | input[at + 1] << 8;
        at += 2;
        if (size - at < extra_size) return Result::truncated;
        at += extra_size;
    }
    for (std::uint8_t zero_ended : {kName, kComment}) {
        if (!(flags & zero_ended)) continue;
        const std::uint8_t* end = std::find(input + at, input + size, 0);
        if (end == input + size) return Result::truncated;
        at = std::size_t(end - input) + 1;
    }
    if (flags & kHeaderCrc) {
        if (size - at < 2) return Result::truncated;
        const unsigned stored = input[at] | input[at + 1] << 8;
        if (stored != (crc32(input, at) & 0xFFFFu)) return Result::bad_header;
        at += 2;
    }
    header_size = at;
    return Result::ok;
}

Result inflate_member(const std::uint8_t* input, std::size_t size, std::size_t max_output, ByteBuffer& output) {
    std::size_t header_size = 0;
    if (Result result = read_header(input, size, header_size); result != Result::ok) return result;

    // The trailer's length, when there is room for one, says how much room
    // the output needs; it is only a hint until checked.
    const std::size_t kTrailerSize = 8;
    if (size - header_size >= kTrailerSize)
        output.reserve(std::min<std::size_t>(little_endian32(input + size - 4), max_output));

    BitReader in(input + header_size, size - header_size);
    Inflater inflater(in, output, max_output);
    if (Result result = inflater.blocks(); result != Result::ok) return result;

    const std::uint8_t* trailer;
    if (!in.bytes(kTrailerSize, trailer)) return Result::truncated;
    if (little_endian32(trailer) != crc32(output.data(), output.size())) return Result::bad_crc;
    if (little_endian32(trailer + 4) != std::uint32_t(output.size())) return Result::bad_length;
    if (in.bytes_left() != 0) return Result::trailing_bytes;
    return Result::ok;
}

}  // namespace

const char* result_name(Result result) {
    switch (result) {
    case Result::ok: return "ok";
    case Result::truncated: return "truncated";
    case Result::bad_header: return "bad_header";
    case Result::bad_block: return "bad_block";
    case Result::bad_code: return "bad_code";
    case Result::distance_too_far: return "distance_too_far";
    case Result::too_large: return "too_large";
    case Result::bad_crc: return "bad_crc";
    case Result::bad_length: return "bad_length";
    case Result::trailing_bytes: return "trailing_bytes";
    }
    return "?";
}

Result inflate(const std::uint8_t* input, std::size_t size, std::size_t max_output, ByteBuffer& output) {
    output.clear();
    const Result result = inflate_member(input, size, max_output, output);
    if (result != Result::ok) ByteBuffer().swap(output);
    return result;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace gzip
