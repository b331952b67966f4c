/*
 * Plays the operating system from containers that a test fills in beforehand. Writes and removals
 * change the same files map that path_kind and, by default, file_exists consult, so later calls
 * see earlier effects. A path listed in a failing set makes its call return false and store a code
 * in error, which last_error hands out; success does not reset that code.
 */
#include "tests/detection/fake_platform.h"

Text FakePlatform::logical_drive_strings() {
    Text strings;
    for (const FakeDrive& drive : drives) strings += drive.root + '\0';
    return strings;
}

unsigned FakePlatform::drive_type(const Text& root) {
    for (const FakeDrive& drive : drives)
        if (drive.root == root) return drive.type;
    return detection::kDriveNoRootDir;
}

bool FakePlatform::free_bytes_available(const Text& root, std::uint64_t& bytes) {
    for (const FakeDrive& drive : drives) {
        // An unreadable or unknown drive returns false and leaves bytes as the caller had it.
        if (drive.root == root && drive.free_space_readable) {
            bytes = drive.free_bytes;
            return true;
        }
    }
    return false;
}

bool FakePlatform::environment(const char* name, Text& value) {
    auto found = environment_values.find(name);
    if (found == environment_values.end()) return false;
    value = found->second;
    return true;
}

detection::PathKind FakePlatform::path_kind(const Text& path) {
    // Looked up first, so a path also listed as a folder or file still counts as a reparse point.
    if (reparse_points.count(path)) return detection::PathKind::reparse_point;
    if (folders.count(path)) return detection::PathKind::folder;
    if (files.count(path)) return detection::PathKind::file;
    return detection::PathKind::missing;
}

namespace {

std::uint32_t error_for(const std::map<Text, std::uint32_t>& errors, const Text& path) {
    auto found = errors.find(path);
    return found == errors.end() ? 5 : found->second;  // ERROR_ACCESS_DENIED
}

}  // namespace

bool FakePlatform::create_folder(const Text& path) {
    if (failing_folders.count(path)) {
        error = error_for(errors, path);
        return false;
    }
    // False for a folder already present, with error left unchanged.
    return folders.insert(path).second;
}

bool FakePlatform::write_file(const Text& path, const std::uint8_t* data, std::size_t size) {
    if (failing_writes.count(path)) {
        error = error_for(errors, path);
        return false;
    }
    files[path] = ByteBuffer(data, data + size);
    write_order.push_back(path);
    return true;
}

bool FakePlatform::remove_file(const Text& path) {
    // Comes before the undeletable check: removing an absent file succeeds even if its path is
    // listed there.
    if (!files.count(path)) return true;
    if (undeletable.count(path)) {
        error = error_for(errors, path);
        return false;
    }
    files.erase(path);
    return true;
}

bool FakePlatform::file_exists(const Text& path) {
    // Once set, the callback decides for every path and files is ignored.
    return report_exists ? report_exists(path) : files.count(path) != 0;
}

bool FakePlatform::start_batch_hidden(const Text& batch_path, const Text& working_folder) {
    if (failing_starts.count(batch_path)) {
        error = error_for(errors, batch_path);
        return false;
    }
    started_batches.emplace_back(batch_path, working_folder);
    // A copy, so tests can still inspect what the batch started with after files are removed;
    // another start replaces it.
    files_at_batch_start = files;
    return true;
}

Text FakePlatform::read_ini(const Text& path, const Text& section, const Text& key) {
    if (path != ini_path) return Text();
    auto found = ini.find({section, key});
    return found == ini.end() ? Text() : found->second;
}

bool FakePlatform::tool_has_ended() {
    // Runs before the answer is worked out, so a change it makes to ticks or the report counts in
    // this same look.
    if (on_tool_look) on_tool_look();
    // The end tick itself counts as ended: with ticks at 1000, a tool_ends_at of 1000 is over at
    // the first look.
    return tool_ended_by_end_tool || (tool_ends_at && ticks >= *tool_ends_at);
}
