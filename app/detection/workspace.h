// Choosing the work drive, writing the report tool into its work folder and
// starting it.
#pragma once

#include "app/detection/platform.h"
#include "base/types.h"

#include <cstdint>
#include <vector>

namespace detection {

// The root paths of the logical drives of one kind, in the system's order:
// kind 0 or 1 fixed, 2 optical, 3 removable, any other every other type.
std::vector<Text> list_drives_of_type(Platform& platform, int kind);

// Free space available to the user in kilobytes, held as a signed 32-bit
// count: -1 when it cannot be read, clamped at the largest count (2 TiB and
// more qualify like any large drive).
std::int32_t free_kilobytes(Platform& platform, const Text& root);

// A drive needs more than 15 MB free to hold the work folder.
bool has_room_for_work_folder(std::int32_t free_kb);

// One file of the report tool, written byte for byte under its own name.
struct ToolFile {
    Text name;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The largest a file of the report tool may be once inflated: no larger than
// the room a drive must have for the whole work folder (the build refuses a
// larger one, cmake/gzip_file.cmake).
extern const std::size_t kToolFileSizeLimit;  // 15 MiB

// The report tool's files as the program carries them, each a gzip stream
// (hw_embed_report_tool), inflated once, each into a buffer of its own, so
// that every drive tried is written the same checked bytes.
class InflatedToolFiles {
public:
    explicit InflatedToolFiles(const std::vector<ToolFile>& packed, std::size_t size_limit = kToolFileSizeLimit);
    // The files view the buffers held here.
    InflatedToolFiles(const InflatedToolFiles&) = delete;
    InflatedToolFiles& operator=(const InflatedToolFiles&) = delete;

    // Every file inflated, its CRC-32 and length as its stream says, and
    // none larger than the limit.
    bool intact() const { return intact_; }
    // The files to write, in the order given; none unless intact.
    const std::vector<ToolFile>& files() const { return files_; }

private:
    std::vector<ByteBuffer> buffers_;
    std::vector<ToolFile> files_;
    bool intact_ = false;
};

extern const char kWorkFolderName[];   // "ravovuv"
extern const char kToolFileName[];     // "kcreport.exe", the file the batch runs
extern const char kBatchName[];        // "ravovuv.bat"
extern const char kBatchLine[];        // the batch's one line, without a line end
extern const char kReportRelativePath[];  // "\\Reports\\kcp.ini"

// Why a drive that qualified could not take the work folder.
struct DriveFailure {
    enum class Step {
        write,         // the folder could not be made, or a file written
        not_a_folder,  // a file or a link stands where the folder belongs
        remove,        // a file in the way could not be removed
        start,         // the batch could not be started
    };
    Step step = Step::write;
    Text path;                // the folder or file concerned
    std::uint32_t error = 0;  // the system's error code; 0 when it told none
};

struct Workspace {
    Text folder;  // the work folder the tool was started in; empty when none
    // Every drive that qualified and failed, in the order tried. Empty with
    // no folder: no drive qualified at all.
    std::vector<DriveFailure> failures;
    std::uint32_t tool_started_at = 0;  // tick count just after the start
    bool tool_damaged = false;          // the carried tool did not inflate: no drive was tried
};

// Walks the fixed drives from the last to the first and sets up the work
// folder on the first one that qualifies (not the HOMEDRIVE drive, more than
// 15 MB free) and works: a real folder (not a reparse point) in which every
// tool file and the batch were written, nothing shadows the tool, no earlier
// report is left, and the batch started. A drive that qualifies but fails
// is noted and the walk goes on.
Workspace set_up_workspace(Platform& platform, const std::vector<ToolFile>& tool_files);

// The same with the files as the program carries them. When one did not
// inflate, no drive is tried and nothing is written anywhere (a damaged tool
// is never written): the workspace says the tool is damaged.
Workspace set_up_workspace(Platform& platform, const InflatedToolFiles& tool_files);

// The report's path for a work folder (also built when none was chosen).
Text report_path_for(const Text& work_folder);

}  // namespace detection
