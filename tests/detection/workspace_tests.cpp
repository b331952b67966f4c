/*
 * Exercises the set-up of the tool's work folder against a fake platform that keeps drives, files
 * and failures in memory. Set-up walks the fixed drives from last to first, skips the home drive
 * and those short of space, and on each remaining one prepares the folder, writes the tool files
 * and then the batch, and starts it. The first drive on which all this works ends the walk, and a
 * drive that fails leaves its step, path and error code. Packed tool files are inflated before any
 * drive is touched, so damaged ones stop everything. The closing tests cover drive listing, free
 * space and the report's path.
 */
#include "app/detection/workspace.h"
#include "tests/detection/fake_platform.h"

#include <gtest/gtest.h>

using detection::ToolFile;

namespace {

// Contains a zero byte, so code that treated the content as a C string would write too little.
const std::uint8_t kToolBytes[] = {'M', 'Z', 0, 1};
const std::uint8_t kDataBytes[] = {'d', 'a', 't', 'a'};

std::vector<ToolFile> tool_files() {
    return {{"kcreport.exe", kToolBytes, sizeof kToolBytes}, {"kcreport.dat", kDataBytes, sizeof kDataBytes}};
}

// The same two files as the program carries them: gzip -9 -n of each.
const ByteBuffer kPackedTool = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xf3, 0x8d,
                                0x62, 0x60, 0x04, 0x00, 0x0c, 0xc4, 0x16, 0x5e, 0x04, 0x00, 0x00, 0x00};
const ByteBuffer kPackedData = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x4b, 0x49,
                                0x2c, 0x49, 0x04, 0x00, 0x63, 0xf3, 0xf3, 0xad, 0x04, 0x00, 0x00, 0x00};

std::vector<ToolFile> packed_files(const ByteBuffer& tool, const ByteBuffer& data) {
    return {{"kcreport.exe", tool.data(), tool.size()}, {"kcreport.dat", data.data(), data.size()}};
}

// Free space is given in kilobytes and stored in bytes. The default of 1 << 20 KB is 1 GB, far
// above the 15 MB limit.
FakeDrive fixed(const char* root, std::uint64_t free_kb = 1 << 20) {
    FakeDrive drive;
    drive.root = root;
    drive.free_bytes = free_kb << 10;
    return drive;
}

struct DriveCase {
    const char* name;
    std::vector<FakeDrive> drives;
    const char* homedrive;  // nullptr: unset
    Text expected;
};

class DriveChoice : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveChoice, PicksTheLastQualifyingFixedDrive) {
    FakePlatform platform;
    platform.drives = GetParam().drives;
    // A null homedrive leaves the variable unset, which is a different case from an empty value.
    if (GetParam().homedrive) platform.environment_values["HOMEDRIVE"] = GetParam().homedrive;
    const detection::Workspace workspace = detection::set_up_workspace(platform, tool_files());
    EXPECT_EQ(workspace.folder, GetParam().expected);
    // Drives that do not qualify are no failures: with none left, the
    // no-drive box is the one shown.
    EXPECT_TRUE(workspace.failures.empty());
}

// A drive with plenty of room whose free space cannot be queried, so that only the failed query
// can rule it out.
FakeDrive unreadable(const char* root) {
    FakeDrive drive = fixed(root);
    drive.free_space_readable = false;
    return drive;
}

FakeDrive of_type(const char* root, unsigned type) {
    FakeDrive drive = fixed(root);
    drive.type = type;
    return drive;
}

// The limit is strict: 15 * 1024 = 15360 KB is too little and 15361 KB is enough. The home drive
// is compared with case, so "c:" does not exclude "C:\". The huge drive has 3 * 2^31 = 6442450944
// KB free, whose low 32 bits read as a negative number, so an unclamped conversion would reject
// it.
INSTANTIATE_TEST_SUITE_P(
    Walk, DriveChoice,
    ::testing::Values(
        DriveCase{"HomeDriveSkipped", {fixed("C:\\"), fixed("D:\\"), fixed("E:\\")}, "C:", "E:\\ravovuv"},
        DriveCase{"HomeDriveUnsetSkipsNothing", {fixed("C:\\")}, nullptr, "C:\\ravovuv"},
        DriveCase{"OnlyTheHomeDrive", {fixed("C:\\")}, "C:", ""},
        DriveCase{"HomeDriveComparedWithCase", {fixed("C:\\")}, "c:", "C:\\ravovuv"},
        DriveCase{"Exactly15MBDoesNotQualify", {fixed("C:\\"), fixed("D:\\"), fixed("E:\\", 15360)}, "C:",
                  "D:\\ravovuv"},
        DriveCase{"OneKilobyteMoreQualifies", {fixed("C:\\"), fixed("D:\\"), fixed("E:\\", 15361)}, "C:",
                  "E:\\ravovuv"},
        DriveCase{"UnreadableFreeSpace", {fixed("C:\\"), fixed("D:\\"), unreadable("E:\\")}, "C:", "D:\\ravovuv"},
        DriveCase{"OtherDriveTypesIgnored",
                  {fixed("C:\\"), of_type("D:\\", detection::kDriveRemovable), of_type("E:\\", detection::kDriveCdrom),
                   of_type("F:\\", detection::kDriveRemote)},
                  "C:", ""},
        DriveCase{"HugeDriveQualifies", {fixed("C:\\"), fixed("D:\\", 3ull << 31)}, "C:", "D:\\ravovuv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Workspace, WritesToolFilesInOrderThenTheBatchAndStartsItInTheWorkFolder) {
    FakePlatform platform;
    platform.drives = {fixed("C:\\"), fixed("D:\\")};
    platform.environment_values["HOMEDRIVE"] = "C:";
    // Any recognizable value will do: it has to come back as the tool's start time.
    platform.ticks = 4321;
    const detection::Workspace workspace = detection::set_up_workspace(platform, tool_files());
    ASSERT_EQ(workspace.folder, "D:\\ravovuv");
    EXPECT_EQ(workspace.tool_started_at, 4321u);

    const std::vector<Text> expected_order = {"D:\\ravovuv\\kcreport.exe", "D:\\ravovuv\\kcreport.dat",
                                              "D:\\ravovuv\\ravovuv.bat"};
    // The batch comes last, so it never exists on a drive whose tool files are incomplete.
    EXPECT_EQ(platform.write_order, expected_order);
    EXPECT_EQ(platform.files["D:\\ravovuv\\kcreport.exe"], ByteBuffer(std::begin(kToolBytes), std::end(kToolBytes)));
    const ByteBuffer& batch = platform.files["D:\\ravovuv\\ravovuv.bat"];
    EXPECT_EQ(Text(batch.begin(), batch.end()), "kcreport /r kcp /ini /SILENT /HW /NOICONS cpu.rpf");
    ASSERT_EQ(platform.started_batches.size(), 1u);
    EXPECT_EQ(platform.started_batches[0].first, "D:\\ravovuv\\ravovuv.bat");
    EXPECT_EQ(platform.started_batches[0].second, "D:\\ravovuv");
    // The batch's command line names cpu.rpf, but set-up itself does not create that file.
    EXPECT_FALSE(platform.files.count("D:\\ravovuv\\cpu.rpf"));
}

TEST(Workspace, RemovesFilesThatWouldRunInPlaceOfTheTool) {
    FakePlatform platform;
    platform.drives = {fixed("D:\\")};
    // The batch calls "kcreport" without an extension, so the interpreter tries the PATHEXT
    // extensions in turn, and a kcreport.COM would win over kcreport.exe. The mixed-case ".Py"
    // checks that the extension's case does not matter.
    platform.environment_values["PATHEXT"] = ".COM;.EXE;.BAT;.CMD;.Py";
    platform.folders.insert("D:\\ravovuv");
    for (const char* name : {"kcreport.COM", "kcreport.BAT", "kcreport.CMD", "kcreport.PY", "notes.txt"})
        platform.files[Text("D:\\ravovuv\\") + name] = {1};

    ASSERT_EQ(detection::set_up_workspace(platform, tool_files()).folder, "D:\\ravovuv");
    for (const char* name : {"kcreport.COM", "kcreport.BAT", "kcreport.CMD", "kcreport.PY"})
        EXPECT_FALSE(platform.files.count(Text("D:\\ravovuv\\") + name)) << name;
    // Only files with the tool's name are removed, and others in the folder are left alone.
    EXPECT_TRUE(platform.files.count("D:\\ravovuv\\notes.txt"));
    EXPECT_TRUE(platform.files.count("D:\\ravovuv\\kcreport.exe"));
}

using Step = detection::DriveFailure::Step;

// One way in which drive E fails, with the failure record expected from it. Drive D is always left
// usable.
struct UnsafeCase {
    const char* name;
    std::function<void(FakePlatform&)> plant;  // spoils drive E only
    Step step;
    Text path;
    std::uint32_t error;  // what the failure names
};

class UnsafeWorkFolder : public ::testing::TestWithParam<UnsafeCase> {};

TEST_P(UnsafeWorkFolder, DriveFailsWithItsCauseAndTheWalkGoesOn) {
    FakePlatform platform;
    platform.drives = {fixed("D:\\"), fixed("E:\\")};
    GetParam().plant(platform);
    const detection::Workspace workspace = detection::set_up_workspace(platform, tool_files());
    EXPECT_EQ(workspace.folder, "D:\\ravovuv");
    // No batch may have been started on E, whichever step went wrong there.
    for (const auto& start : platform.started_batches) EXPECT_EQ(start.second, "D:\\ravovuv");
    // E is tried first and recorded, and D then succeeds without adding a failure.
    ASSERT_EQ(workspace.failures.size(), 1u);
    EXPECT_EQ(workspace.failures[0].step, GetParam().step);
    EXPECT_EQ(workspace.failures[0].path, GetParam().path);
    EXPECT_EQ(workspace.failures[0].error, GetParam().error);
}

// A wrong kind of path carries error 0, since no system call failed. Cases that plant no code of
// their own expect 5, access denied, from the fake platform. PATHEXT is unset in all of them, and
// .COM is still looked for.
INSTANTIATE_TEST_SUITE_P(
    Safety, UnsafeWorkFolder,
    ::testing::Values(
        UnsafeCase{"JunctionFolder", [](FakePlatform& p) { p.reparse_points.insert("E:\\ravovuv"); },
                   Step::not_a_folder, "E:\\ravovuv", 0},
        UnsafeCase{"FileInPlaceOfTheFolder", [](FakePlatform& p) { p.files["E:\\ravovuv"] = {1}; },
                   Step::not_a_folder, "E:\\ravovuv", 0},
        UnsafeCase{"FolderCannotBeCreated",
                   [](FakePlatform& p) {
                       p.failing_folders.insert("E:\\ravovuv");
                       p.errors["E:\\ravovuv"] = 19;  // ERROR_WRITE_PROTECT
                   },
                   Step::write, "E:\\ravovuv", 19},
        UnsafeCase{"PlantedComStays",
                   [](FakePlatform& p) {
                       p.folders.insert("E:\\ravovuv");
                       p.files["E:\\ravovuv\\kcreport.com"] = {1};
                       // Both spellings are planted and only the upper-case one resists deletion,
                       // so that is the path the failure must name.
                       p.files["E:\\ravovuv\\kcreport.COM"] = {1};
                       p.undeletable.insert("E:\\ravovuv\\kcreport.COM");
                   },
                   Step::remove, "E:\\ravovuv\\kcreport.COM", 5},
        UnsafeCase{"ToolWriteFails",
                   [](FakePlatform& p) {
                       p.failing_writes.insert("E:\\ravovuv\\kcreport.dat");
                       p.errors["E:\\ravovuv\\kcreport.dat"] = 112;  // ERROR_DISK_FULL
                   },
                   Step::write, "E:\\ravovuv\\kcreport.dat", 112},
        UnsafeCase{"BatchWriteFails", [](FakePlatform& p) { p.failing_writes.insert("E:\\ravovuv\\ravovuv.bat"); },
                   Step::write, "E:\\ravovuv\\ravovuv.bat", 5},
        UnsafeCase{"BatchCannotStart", [](FakePlatform& p) { p.failing_starts.insert("E:\\ravovuv\\ravovuv.bat"); },
                   Step::start, "E:\\ravovuv\\ravovuv.bat", 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Workspace, WhenNoQualifyingDriveWorksEachOnesCauseIsKeptInTheOrderTried) {
    FakePlatform platform;
    platform.drives = {fixed("C:\\"), fixed("D:\\"), fixed("E:\\", 100), fixed("F:\\")};
    platform.environment_values["HOMEDRIVE"] = "C:";
    // Both drives that qualify fail, but only D gets its own error code. F therefore reports 5 and
    // D reports 19, which shows that the codes are not mixed up.
    platform.failing_folders = {"D:\\ravovuv", "F:\\ravovuv"};
    platform.errors["D:\\ravovuv"] = 19;
    const detection::Workspace workspace = detection::set_up_workspace(platform, tool_files());
    EXPECT_EQ(workspace.folder, "");
    EXPECT_TRUE(platform.started_batches.empty());
    ASSERT_EQ(workspace.failures.size(), 2u);  // not C (home) or E (too small)
    // F comes before D because the walk starts at the last drive.
    EXPECT_EQ(workspace.failures[0].path, "F:\\ravovuv");
    EXPECT_EQ(workspace.failures[0].error, 5u);
    EXPECT_EQ(workspace.failures[1].path, "D:\\ravovuv");
    EXPECT_EQ(workspace.failures[1].error, 19u);
}

TEST(Workspace, RemovesAnEarlierReportBeforeTheToolStarts) {
    FakePlatform platform;
    platform.drives = {fixed("D:\\")};
    platform.folders.insert("D:\\ravovuv");
    // Left from an earlier run. If it were still there, waiting for the report would end at once
    // and show old results.
    platform.files["D:\\ravovuv\\Reports\\kcp.ini"] = {'o', 'l', 'd'};
    ASSERT_EQ(detection::set_up_workspace(platform, tool_files()).folder, "D:\\ravovuv");
    // Looks at the files as they were at the moment of the start, because a removal after it could
    // delete the new report instead.
    EXPECT_FALSE(platform.files_at_batch_start.count("D:\\ravovuv\\Reports\\kcp.ini"));
    EXPECT_TRUE(platform.files_at_batch_start.count("D:\\ravovuv\\ravovuv.bat"));
}

TEST(Workspace, AReportThatCannotBeRemovedMakesTheDriveFail) {
    FakePlatform platform;
    platform.drives = {fixed("D:\\"), fixed("E:\\")};
    platform.folders.insert("E:\\ravovuv");
    platform.files["E:\\ravovuv\\Reports\\kcp.ini"] = {'o', 'l', 'd'};
    // An old report that stays would pass for the new one, so the drive has to be given up, and
    // the walk moves on to D.
    platform.undeletable.insert("E:\\ravovuv\\Reports\\kcp.ini");
    EXPECT_EQ(detection::set_up_workspace(platform, tool_files()).folder, "D:\\ravovuv");
}

TEST(Workspace, PackedFilesAreWrittenAsTheBytesTheyWereMadeFrom) {
    FakePlatform platform;
    platform.drives = {fixed("D:\\")};
    // A limit of exactly a file's size holds it.
    const detection::InflatedToolFiles inflated(packed_files(kPackedTool, kPackedData), sizeof kToolBytes);
    // intact has to hold before the files are used: otherwise the list is empty, as the damaged
    // cases below show.
    ASSERT_TRUE(inflated.intact());
    ASSERT_EQ(detection::set_up_workspace(platform, inflated).folder, "D:\\ravovuv");
    EXPECT_EQ(platform.files["D:\\ravovuv\\kcreport.exe"], ByteBuffer(std::begin(kToolBytes), std::end(kToolBytes)));
    EXPECT_EQ(platform.files["D:\\ravovuv\\kcreport.dat"], ByteBuffer(std::begin(kDataBytes), std::end(kDataBytes)));
    EXPECT_EQ(platform.started_batches.size(), 1u);
}

// One way to spoil the packed data file, or a size limit that it exceeds while undamaged.
struct PackedDamage {
    const char* name;
    std::function<void(ByteBuffer&)> damage;  // done to the second file, kcreport.dat
    std::size_t size_limit;
};

class DamagedPackedFile : public ::testing::TestWithParam<PackedDamage> {};

TEST_P(DamagedPackedFile, NoDriveIsTriedAndNothingWritten) {
    // A copy, so the shared constant stays whole for the other cases.
    ByteBuffer data = kPackedData;
    GetParam().damage(data);
    const detection::InflatedToolFiles inflated(packed_files(kPackedTool, data), GetParam().size_limit);
    EXPECT_FALSE(inflated.intact());
    // The first file is good, yet it is not offered either: the files count only as a complete
    // set.
    EXPECT_TRUE(inflated.files().empty());

    FakePlatform platform;
    platform.drives = {fixed("D:\\"), fixed("E:\\")};
    const detection::Workspace workspace = detection::set_up_workspace(platform, inflated);
    EXPECT_EQ(workspace.folder, "");
    // The flag tells this apart from having no usable drive, which also gives an empty folder and
    // no failures.
    EXPECT_TRUE(workspace.tool_damaged);
    EXPECT_TRUE(workspace.failures.empty());
    EXPECT_TRUE(platform.folders.empty());
    EXPECT_TRUE(platform.write_order.empty());
    EXPECT_TRUE(platform.started_batches.empty());
}

// A gzip stream ends with a four-byte CRC and a four-byte length, so the byte at size - 8 is the
// first of the CRC. Flipping one bit there leaves the data readable but the check wrong. Dropping
// the last byte cuts into the length. The third case has a limit of 4 - 1 = 3 bytes for a 4-byte
// file.
INSTANTIATE_TEST_SUITE_P(
    Inflating, DamagedPackedFile,
    ::testing::Values(
        PackedDamage{"WrongCrc", [](ByteBuffer& b) { b[b.size() - 8] ^= 1; }, detection::kToolFileSizeLimit},
        PackedDamage{"CutShort", [](ByteBuffer& b) { b.pop_back(); }, detection::kToolFileSizeLimit},
        PackedDamage{"LargerThanTheLimit", [](ByteBuffer&) {}, sizeof kDataBytes - 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Drives, ListsByKindInSystemOrder) {
    FakePlatform platform;
    platform.drives = {of_type("A:\\", detection::kDriveRemovable), fixed("C:\\"),
                       of_type("D:\\", detection::kDriveCdrom), fixed("E:\\"),
                       of_type("Z:\\", detection::kDriveRemote)};
    using V = std::vector<Text>;
    // Kinds 0 and 1 both give the fixed drives.
    EXPECT_EQ(detection::list_drives_of_type(platform, 0), (V{"C:\\", "E:\\"}));
    EXPECT_EQ(detection::list_drives_of_type(platform, 1), (V{"C:\\", "E:\\"}));
    EXPECT_EQ(detection::list_drives_of_type(platform, 2), (V{"D:\\"}));
    EXPECT_EQ(detection::list_drives_of_type(platform, 3), (V{"A:\\"}));
    EXPECT_EQ(detection::list_drives_of_type(platform, 7), (V{"Z:\\"}));
}

TEST(Drives, FreeKilobytes) {
    FakePlatform platform;
    platform.drives = {fixed("D:\\", 15361), unreadable("E:\\"), fixed("F:\\", 1ull << 40)};
    EXPECT_EQ(detection::free_kilobytes(platform, "D:\\"), 15361);
    EXPECT_EQ(detection::free_kilobytes(platform, "d:\\"), 15361);  // the letter is upper-cased
    // -1 stands for unreadable. It is below every real size, so the room check rejects it without
    // a special case.
    EXPECT_EQ(detection::free_kilobytes(platform, "E:\\"), -1);
    // 2^40 KB does not fit in 32 bits and is held at the largest signed value. Plain truncation
    // would give 0 and make the drive look full.
    EXPECT_EQ(detection::free_kilobytes(platform, "F:\\"), 2147483647);
    EXPECT_FALSE(detection::has_room_for_work_folder(-1));
    EXPECT_FALSE(detection::has_room_for_work_folder(15360));
    EXPECT_TRUE(detection::has_room_for_work_folder(15361));
}

TEST(Workspace, ReportPath) {
    EXPECT_EQ(detection::report_path_for("E:\\ravovuv"), "E:\\ravovuv\\Reports\\kcp.ini");
    // An empty folder is not treated specially: the fixed part is simply appended to it.
    EXPECT_EQ(detection::report_path_for(""), "\\Reports\\kcp.ini");
}

}  // namespace
