/*
 * Finds a fixed drive that can hold the report tool, fills a work folder there and starts the tool
 * through a batch file. The walk filters drives by type, home drive and free space, then hands
 * each candidate to one preparation routine that stops at its first failing step. Such a failure
 * is recorded and the next drive is tried; a success ends the walk with the folder and the start
 * time. Packed tool files are inflated before any of this, and a damaged one prevents the walk
 * altogether. All system access goes through Platform.
 */
#include "app/detection/workspace.h"

#include "base/gzip_inflate.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace detection {

const char kWorkFolderName[] = "ravovuv";
const char kToolFileName[] = "kcreport.exe";
const char kBatchName[] = "ravovuv.bat";
// The tool is named without its extension, so cmd.exe picks the file by extension order;
// shadowing_extensions exists because of this. A change of name here must also reach kToolFileName
// and kToolBaseName.
const char kBatchLine[] = "kcreport /r kcp /ini /SILENT /HW /NOICONS cpu.rpf";
const char kReportRelativePath[] = "\\Reports\\kcp.ini";
const std::size_t kToolFileSizeLimit = 15 * 1024 * 1024;

namespace {

// The command the batch runs; cmd.exe finds it by trying these extensions in
// the current folder before the search path.
const char kToolBaseName[] = "kcreport";
const char* const kDefaultExecutableExtensions[] = {
    ".COM", ".EXE", ".BAT", ".CMD", ".VBS", ".VBE", ".JS", ".JSE", ".WSF", ".WSH", ".MSC"};

bool drive_of_kind(unsigned type, int kind) {
    switch (kind) {
    case 0:
    case 1: return type == kDriveFixed;
    case 2: return type == kDriveCdrom;
    case 3: return type == kDriveRemovable;
    default:
        return type != kDriveFixed && type != kDriveCdrom && type != kDriveRemovable;
    }
}

Text upper_ascii(Text text) {
    // The cast to unsigned char is needed: GBK bytes above 0x7F may be negative as char, and
    // toupper is undefined for such values.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Extensions that would let another file stand in for the tool: the
// system's PATHEXT together with the usual defaults, without ".EXE".
std::vector<Text> shadowing_extensions(Platform& platform) {
    std::vector<Text> extensions(std::begin(kDefaultExecutableExtensions),
                                 std::end(kDefaultExecutableExtensions));
    Text pathext;
    if (platform.environment("PATHEXT", pathext)) {
        std::size_t begin = 0;
        // For ".COM;.PY" the pieces are 0 to 4, already listed, and 5 to 8, which adds ".PY";
        // begin then becomes 9, past the size of 8, and the loop ends. Empty pieces and those
        // without a leading dot are skipped.
        while (begin <= pathext.size()) {
            std::size_t end = pathext.find(';', begin);
            if (end == Text::npos) end = pathext.size();
            Text extension = upper_ascii(pathext.substr(begin, end - begin));
            if (!extension.empty() && extension[0] == '.' &&
                std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
                extensions.push_back(extension);
            begin = end + 1;
        }
    }
    // Done after the merge, so ".EXE" goes whichever list it came from. That name is the tool's
    // own file.
    extensions.erase(std::remove(extensions.begin(), extensions.end(), Text(".EXE")),
                     extensions.end());
    return extensions;
}

// Makes the work folder ready and starts the tool; stops at the first step
// that fails and says why, so the caller can try the next drive.
std::optional<DriveFailure> prepare_work_folder(Platform& platform, const Text& folder,
                                                const std::vector<ToolFile>& tool_files) {
    using Step = DriveFailure::Step;
    // Call it straight after the step that failed, since it reads the platform's last error at
    // that moment.
    auto failed = [&platform](Step step, const Text& path) {
        return DriveFailure{step, path, platform.last_error()};
    };
    // A folder someone else planted as a junction or link must not be used.
    PathKind kind = platform.path_kind(folder);
    if (kind == PathKind::missing) {
        const bool created = platform.create_folder(folder);
        // The error is kept before the second look at the path. That look decides: if creation
        // failed because the folder has meanwhile appeared, the work goes on.
        const std::uint32_t error = created ? 0 : platform.last_error();
        kind = platform.path_kind(folder);
        if (kind == PathKind::missing) return DriveFailure{Step::write, folder, error};
    }
    if (kind != PathKind::folder) return DriveFailure{Step::not_a_folder, folder, 0};

    // Clearing comes before writing, so none of the files written below can be deleted by it.
    for (const Text& extension : shadowing_extensions(platform)) {
        const Text shadow = folder + "\\" + kToolBaseName + extension;
        if (!platform.remove_file(shadow)) return failed(Step::remove, shadow);
    }
    for (const ToolFile& file : tool_files) {
        const Text path = folder + "\\" + file.name;
        if (!platform.write_file(path, file.data, file.size)) return failed(Step::write, path);
    }
    // An earlier run's report goes before the tool starts: deleted later, it
    // could take a fast tool's fresh report with it.
    const Text report = report_path_for(folder);
    if (!platform.remove_file(report)) return failed(Step::remove, report);
    const Text batch = folder + "\\" + kBatchName;
    // kBatchLine is an array, so sizeof gives its length with the closing NUL, which the - 1 keeps
    // out of the batch. With a pointer this would yield the pointer's size instead.
    if (!platform.write_file(batch, reinterpret_cast<const std::uint8_t*>(kBatchLine), sizeof kBatchLine - 1))
        return failed(Step::write, batch);
    if (!platform.start_batch_hidden(batch, folder)) return failed(Step::start, batch);
    return std::nullopt;
}

}  // namespace

std::vector<Text> list_drives_of_type(Platform& platform, int kind) {
    // The roots stand one after another, each closed by a NUL. With "C:\" and "D:\" the members
    // begin at 0 and 4, and begin reaches 8, the size, after the second.
    const Text strings = platform.logical_drive_strings();
    std::vector<Text> drives;
    std::size_t begin = 0;
    while (begin < strings.size()) {
        std::size_t end = strings.find('\0', begin);
        if (end == Text::npos) end = strings.size();
        if (end == begin) break;  // the closing empty member
        Text root = strings.substr(begin, end - begin);
        if (drive_of_kind(platform.drive_type(root), kind)) drives.push_back(root);
        begin = end + 1;
    }
    return drives;
}

std::int32_t free_kilobytes(Platform& platform, const Text& root) {
    std::uint64_t bytes = 0;
    if (root.empty()) return -1;
    Text drive_root = root;
    drive_root[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])));
    if (!platform.free_bytes_available(drive_root, bytes)) return -1;
    // Whole kilobytes, rounded down. 3 TiB is 3221225472 KB, too many for a signed 32-bit count,
    // and becomes 2147483647.
    const std::uint64_t kilobytes = bytes >> 10;
    const std::uint64_t largest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::min(kilobytes, largest));
}

bool has_room_for_work_folder(std::int32_t free_kb) {
    // Exactly 15 MB does not qualify: 15360 KB leaves 0, while 15361 KB leaves about 0.00098 and
    // passes. The -1 of an unreadable drive comes out negative and is refused too.
    return static_cast<double>(free_kb) / 1024.0 - 15.0 > 0.0000001;
}

Workspace set_up_workspace(Platform& platform, const std::vector<ToolFile>& tool_files) {
    Workspace workspace;
    const std::vector<Text> drives = list_drives_of_type(platform, 1);
    for (auto drive = drives.rbegin(); drive != drives.rend(); ++drive) {
        Text home_root;
        // Where HOMEDRIVE is not set, home_root ends up as a lone backslash, which equals no root
        // such as "C:\", so no drive is left out. Drives passed over here or for lack of room are
        // not noted as failures.
        platform.environment("HOMEDRIVE", home_root);
        home_root += "\\";
        if (*drive == home_root) continue;
        if (!has_room_for_work_folder(free_kilobytes(platform, *drive))) continue;
        // A root already ends in a backslash, so "D:\" gives "D:\ravovuv" without a separator.
        const Text folder = *drive + kWorkFolderName;
        if (std::optional<DriveFailure> failure = prepare_work_folder(platform, folder, tool_files)) {
            workspace.failures.push_back(std::move(*failure));
            continue;
        }
        workspace.folder = folder;
        // Read once the start has returned, so time spent starting the tool does not count as
        // running time.
        workspace.tool_started_at = platform.tick_count();
        break;
    }
    return workspace;
}

InflatedToolFiles::InflatedToolFiles(const std::vector<ToolFile>& packed, std::size_t size_limit) {
    // Sized once, before any pointer is taken: files_ refers to the memory of these buffers, which
    // must not change afterwards.
    buffers_.resize(packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i) {
        if (gzip::inflate(packed[i].data, packed[i].size, size_limit, buffers_[i]) != gzip::Result::ok) {
            buffers_.clear();
            return;
        }
    }
    // A second pass, reached only when every stream inflated, so files_ never holds part of the
    // tool. The limit applies to each file by itself, not to their sum.
    for (std::size_t i = 0; i < packed.size(); ++i)
        files_.push_back({packed[i].name, buffers_[i].data(), buffers_[i].size()});
    intact_ = true;
}

Workspace set_up_workspace(Platform& platform, const InflatedToolFiles& tool_files) {
    if (!tool_files.intact()) {
        Workspace damaged;
        damaged.tool_damaged = true;
        return damaged;
    }
    return set_up_workspace(platform, tool_files.files());
}

// The relative path brings its own leading backslash, so the folder must come without a trailing
// one.
Text report_path_for(const Text& work_folder) { return work_folder + kReportRelativePath; }

}  // namespace detection
