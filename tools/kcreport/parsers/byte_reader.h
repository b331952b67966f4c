// Bounds-checked little-endian reads from a byte range handed over by the
// system. Every read names its offset; a read that would leave the range
// yields nothing instead of touching memory past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kcreport {

class ByteView {
public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : data_(size ? data : nullptr), size_(data ? size : 0) {}

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // True when [offset, offset + count) lies inside the view, without overflow.
    bool holds(std::size_t offset, std::size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }

    std::optional<std::uint8_t> u8(std::size_t offset) const {
        if (!holds(offset, 1)) return std::nullopt;
        return data_[offset];
    }
    std::optional<std::uint16_t> u16(std::size_t offset) const {
        if (!holds(offset, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
    }
    std::optional<std::uint32_t> u32(std::size_t offset) const {
        if (!holds(offset, 4)) return std::nullopt;
        return static_cast<std::uint32_t>(data_[offset]) | (static_cast<std::uint32_t>(data_[offset + 1]) << 8) |
               (static_cast<std::uint32_t>(data_[offset + 2]) << 16) |
               (static_cast<std::uint32_t>(data_[offset + 3]) << 24);
    }
    std::optional<std::uint64_t> u64(std::size_t offset) const {
        auto low = u32(offset);
        auto high = u32(offset + 4);
        if (!low || !high || offset + 4 < offset) return std::nullopt;
        return (static_cast<std::uint64_t>(*high) << 32) | *low;
    }

    // The sub-range [offset, offset + count), clamped to the view.
    ByteView sub(std::size_t offset, std::size_t count) const {
        if (offset >= size_) return {};
        if (count > size_ - offset) count = size_ - offset;
        return ByteView(data_ + offset, count);
    }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace kcreport
