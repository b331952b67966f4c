// Picture bytes in a movable global memory block behind a COM stream, so GDI+
// can decode straight from memory.
#pragma once

#include "gfx/core.h"
#include "base/win_handles.h"

namespace gfx {

class MemoryStream {
public:
    MemoryStream() = default;
    ~MemoryStream() { release(); }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    MemoryStream(MemoryStream&& other) noexcept;
    MemoryStream& operator=(MemoryStream&& other) noexcept;

    // Replaces what the stream held by a copy of the bytes; returns the
    // stream (null on failure). The stream never frees the block itself.
    IStream* from_bytes(const void* data, std::size_t size);
    IStream* from_bytes(const ByteBuffer& data) { return from_bytes(data.data(), data.size()); }
    // Releases the stream, then frees the memory block.
    void release();
    // GlobalSize of the memory block (0 when there is none).
    std::size_t size() const;
    IStream* get_stream() const { return stream_; }
    HGLOBAL get_memory() const { return memory_ ? memory_.get() : borrowed_memory_; }
    // Takes over the caller's reference to a stream; true when the stream
    // lies on a global memory block (which the stream's maker keeps owning).
    bool attach(IStream* stream);
    // The stream's bytes (its logical size, never more than the block).
    ByteBuffer read_all() const;

private:
    win::unique_hglobal memory_;
    HGLOBAL borrowed_memory_ = nullptr;
    IStream* stream_ = nullptr;
};

}  // namespace gfx
