#include "tools/kcreport/collect/console.h"

#include <windows.h>

#include <vector>

namespace kcreport {
namespace {

// Older consoles refuse single writes much above 64 KB.
constexpr std::size_t kConsoleChunk = 8192;

bool write_bytes(HANDLE handle, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(bytes.size() - done);
        if (!::WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

bool write_console(HANDLE handle, const std::string& bytes, unsigned code_page) {
    int length = static_cast<int>(bytes.size());
    int wide_length = ::MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0);
    if (wide_length <= 0) return false;
    std::vector<wchar_t> wide(static_cast<std::size_t>(wide_length));
    ::MultiByteToWideChar(code_page, 0, bytes.data(), length, wide.data(), wide_length);
    std::size_t done = 0;
    while (done < wide.size()) {
        std::size_t chunk = wide.size() - done < kConsoleChunk ? wide.size() - done : kConsoleChunk;
        DWORD written = 0;
        if (!::WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(chunk), &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

bool write_stream(Stream stream, const std::string& bytes, unsigned code_page) {
    HANDLE handle = ::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    if (bytes.empty()) return true;
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) return write_console(handle, bytes, code_page);
    return write_bytes(handle, bytes);
}

}  // namespace kcreport
