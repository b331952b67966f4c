// Basic value types shared by every part of the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A byte string in code page 936 (GBK). All user-visible strings, report
// keys and report values are Text; line breaks are CRLF.
using Text = std::string;

// An owned, length-counted byte array.
using ByteBuffer = std::vector<std::uint8_t>;

// A named, read-only view of bytes compiled into the program. The bytes live
// as long as the module that holds them.
struct ResourceBlob {
    const char* name = "";
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    bool empty() const { return size == 0; }
    ByteBuffer copy() const { return ByteBuffer(data, data + size); }
};
