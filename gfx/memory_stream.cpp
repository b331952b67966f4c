/*
 * Keeps a COM stream and the global memory block beneath it together, and copies bytes in and out.
 * A block made by from_bytes is owned here, while one found by attach is only borrowed from its
 * stream. Both entry points release the previous content first.
 */
#include "gfx/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace gfx {

// Nulling the source's pointers leaves each stream reference with one holder, so it is released
// once.
MemoryStream::MemoryStream(MemoryStream&& other) noexcept
    : memory_(std::move(other.memory_)),
      borrowed_memory_(std::exchange(other.borrowed_memory_, nullptr)),
      stream_(std::exchange(other.stream_, nullptr)) {}

MemoryStream& MemoryStream::operator=(MemoryStream&& other) noexcept {
    if (this != &other) {
        release();
        memory_ = std::move(other.memory_);
        borrowed_memory_ = std::exchange(other.borrowed_memory_, nullptr);
        stream_ = std::exchange(other.stream_, nullptr);
    }
    return *this;
}

IStream* MemoryStream::from_bytes(const void* data, std::size_t size) {
    release();
    win::unique_hglobal memory(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    if (!memory) return nullptr;
    // A movable block of zero bytes cannot be locked, so an empty input skips the copy.
    if (size > 0) {
        void* locked = ::GlobalLock(memory.get());
        if (!locked) return nullptr;
        if (data) std::memcpy(locked, data, size);
        ::GlobalUnlock(memory.get());
    }
    IStream* stream = nullptr;
    // FALSE leaves freeing the block to memory_; with TRUE the stream's last release would free it
    // too.
    if (FAILED(::CreateStreamOnHGlobal(memory.get(), FALSE, &stream)) || !stream) return nullptr;
    memory_ = std::move(memory);
    stream_ = stream;
    return stream_;
}

void MemoryStream::release() {
    // The stream goes first because it still refers to the block. A borrowed block is merely
    // forgotten.
    if (stream_) std::exchange(stream_, nullptr)->Release();
    memory_.reset();
    borrowed_memory_ = nullptr;
}

std::size_t MemoryStream::size() const {
    HGLOBAL memory = get_memory();
    return memory ? ::GlobalSize(memory) : 0;
}

bool MemoryStream::attach(IStream* stream) {
    release();
    stream_ = stream;
    if (!stream) return false;
    HGLOBAL memory = nullptr;
    if (FAILED(::GetHGlobalFromStream(stream, &memory)) || !memory) return false;
    borrowed_memory_ = memory;
    return true;
}

ByteBuffer MemoryStream::read_all() const {
    HGLOBAL memory = get_memory();
    // Writing may have moved the block; the stream knows where it is now.
    HGLOBAL current = nullptr;
    if (stream_ && SUCCEEDED(::GetHGlobalFromStream(stream_, &current)) && current) memory = current;
    if (!memory) return ByteBuffer();
    std::size_t size = ::GlobalSize(memory);
    // The block may be larger than what was written into the stream.
    STATSTG stat = {};
    // If 300 bytes were written into a 512-byte block, this cuts the result to 300.
    if (stream_ && SUCCEEDED(stream_->Stat(&stat, STATFLAG_NONAME)))
        size = std::min<std::size_t>(size, static_cast<std::size_t>(stat.cbSize.QuadPart));
    if (size == 0) return ByteBuffer();
    const void* locked = ::GlobalLock(memory);
    if (!locked) return ByteBuffer();
    const auto* bytes = static_cast<const std::uint8_t*>(locked);
    ByteBuffer result(bytes, bytes + size);
    ::GlobalUnlock(memory);
    return result;
}

}  // namespace gfx
