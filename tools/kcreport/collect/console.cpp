/*
 * Writes text to standard output or error by one of two routes, chosen by what the handle is. A
 * console gets UTF-16 through WriteConsoleW, in bounded chunks; a file or pipe gets plain bytes
 * through WriteFile. Both routes loop until everything is out, since one call may take less than
 * it was offered.
 */
#include "tools/kcreport/collect/console.h"

#include <windows.h>

#include <string>

#include "tools/kcreport/collect/wide_text.h"

namespace kcreport {
namespace {

// Older consoles refuse single writes much above 64 KB.
constexpr std::size_t kConsoleChunk = 8192;

bool write_bytes(HANDLE handle, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(bytes.size() - done);
        // Success with zero bytes written counts as failure, otherwise the loop would never end.
        if (!::WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

bool write_console(HANDLE handle, const std::wstring& wide) {
    std::size_t done = 0;
    while (done < wide.size()) {
        // 10000 units go out as 8192 and then 1808; if the 8192nd is a high surrogate, the first
        // write stops at 8191.
        std::size_t chunk = wide.size() - done < kConsoleChunk ? wide.size() - done : kConsoleChunk;
        // Both halves of a surrogate pair go in one write.
        if (done + chunk < wide.size() && IS_HIGH_SURROGATE(wide[done + chunk - 1])) --chunk;
        DWORD written = 0;
        if (!::WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(chunk), &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

bool write_console(HANDLE handle, const std::string& bytes, unsigned code_page) {
    int length = static_cast<int>(bytes.size());
    // The first call only measures and the second fills the buffer. Empty input would measure 0
    // and fail here, so write_stream answers it earlier.
    int wide_length = ::MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0);
    if (wide_length <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    ::MultiByteToWideChar(code_page, 0, bytes.data(), length, &wide[0], wide_length);
    return write_console(handle, wide);
}

// Standard output or error; nothing when the process has none.
HANDLE stream_handle(Stream stream) {
    HANDLE handle = ::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool is_console(HANDLE handle) {
    // GetConsoleMode succeeds only on console handles, which tells a console from a file or pipe.
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != FALSE;
}

}  // namespace

bool write_stream(Stream stream, const std::string& bytes, unsigned code_page) {
    HANDLE handle = stream_handle(stream);
    if (!handle) return false;
    if (bytes.empty()) return true;
    if (is_console(handle)) return write_console(handle, bytes, code_page);
    return write_bytes(handle, bytes);
}

bool write_line(Stream stream, const Message& message) {
    HANDLE handle = stream_handle(stream);
    if (!handle) return false;
    if (is_console(handle)) {
        std::wstring wide;
        // Given words are already UTF-16 and go in unchanged; our own are converted, piece by
        // piece, so the two encodings never mix.
        for (const Message::Piece& piece : message.pieces()) {
            wide += piece.given ? piece.words : from_report_text(piece.own);
        }
        return write_console(handle, wide + L"\r\n");
    }
    std::string bytes;
    for (const Message::Piece& piece : message.pieces()) bytes += piece.given ? to_stream_text(piece.words) : piece.own;
    return write_bytes(handle, bytes + "\r\n");
}

}  // namespace kcreport
