// What the detection workflow needs from the system. The Win32 implementation
// lives in win32_platform.cpp; tests supply fakes.
#pragma once

#include "base/types.h"

#include <cstdint>

namespace detection {

// Drive types as the system reports them (GetDriveType values).
enum DriveType : unsigned {
    kDriveUnknown = 0,
    kDriveNoRootDir = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveRemote = 4,
    kDriveCdrom = 5,
    kDriveRamdisk = 6,
};

// What stands at a path, as far as a work folder is concerned.
enum class PathKind { missing, folder, reparse_point, file };

class Platform {
public:
    virtual ~Platform() = default;

    // The system's logical drive strings: root paths separated by zero bytes,
    // at most 256 bytes.
    virtual Text logical_drive_strings() = 0;
    virtual unsigned drive_type(const Text& root) = 0;
    // Bytes available to the calling user on the drive of root, or false.
    virtual bool free_bytes_available(const Text& root, std::uint64_t& bytes) = 0;
    virtual bool environment(const char* name, Text& value) = 0;

    virtual PathKind path_kind(const Text& path) = 0;
    // The calls below that answer false leave the system's reason in
    // last_error().
    virtual bool create_folder(const Text& path) = 0;
    // Creates or replaces the file with exactly these bytes; false unless
    // every byte reached the disk.
    virtual bool write_file(const Text& path, const std::uint8_t* data, std::size_t size) = 0;
    // Removes a file, read-only or not; false when it exists and stays.
    virtual bool remove_file(const Text& path) = 0;
    virtual bool file_exists(const Text& path) = 0;

    // Starts the batch through the system's command interpreter, hidden, with
    // working_folder as the new process's current directory; does not wait
    // for it to end (only up to 1000 ms for it to become idle). The
    // interpreter runs the tool and ends with it: it is "the tool" below.
    virtual bool start_batch_hidden(const Text& batch_path, const Text& working_folder) = 0;
    // Whether the started tool has ended (true when none was started).
    virtual bool tool_has_ended() = 0;
    // Ends the started tool with everything it started, and waits a little
    // for it to be gone.
    virtual void end_tool() = 0;

    // The system's error code of the last call above that answered false.
    virtual std::uint32_t last_error() = 0;
    // The system's message for an error code, without a closing full stop;
    // empty when it has none.
    virtual Text error_text(std::uint32_t code) = 0;

    // One report value through the private-profile reader, empty default,
    // cut to a 10240-byte buffer.
    virtual Text read_ini(const Text& path, const Text& section, const Text& key) = 0;

    virtual int logical_processor_count() = 0;
    virtual std::uint32_t tick_count() = 0;
    // Waits, processing the calling thread's messages meanwhile.
    virtual void pumping_delay(unsigned milliseconds) = 0;
    // Waits like pumping_delay, but only until something is created,
    // renamed or deleted in the nearest folder above `path` that exists (or
    // below it): the moment `path` may have appeared, or until the started
    // tool ends. At most `milliseconds`.
    virtual void wait_for_change(const Text& path, unsigned milliseconds) = 0;
};

}  // namespace detection
