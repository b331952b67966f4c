// The shipped programs must load on Windows XP SP3: they may import nothing
// that XP lacks, and the report tool loads no DLL from its own folder.
#include "tests/imports/pe_imports.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Functions of system DLLs that came after Windows XP SP3 and that a
// toolchain or a careless call may pull in.
const std::map<std::string, std::set<std::string>> kPostXpFunctions = {
    {"kernel32.dll",
     {"GetTickCount64", "InitializeSRWLock", "AcquireSRWLockExclusive", "AcquireSRWLockShared",
      "ReleaseSRWLockExclusive", "ReleaseSRWLockShared", "TryAcquireSRWLockExclusive", "TryAcquireSRWLockShared",
      "InitializeConditionVariable", "SleepConditionVariableCS", "SleepConditionVariableSRW", "WakeConditionVariable",
      "WakeAllConditionVariable", "InitOnceExecuteOnce", "InitOnceBeginInitialize", "InitOnceComplete",
      "InitializeCriticalSectionEx", "FlsAlloc", "FlsFree", "FlsGetValue", "FlsSetValue", "CreateSymbolicLinkA",
      "CreateSymbolicLinkW", "GetFinalPathNameByHandleA", "GetFinalPathNameByHandleW", "GetFileInformationByHandleEx",
      "SetFileInformationByHandle", "CreateEventExA", "CreateEventExW", "CreateMutexExA", "CreateMutexExW",
      "CreateSemaphoreExW", "GetCurrentProcessorNumber", "GetLogicalProcessorInformationEx",
      "QueryFullProcessImageNameA", "QueryFullProcessImageNameW", "GetSystemTimePreciseAsFileTime",
      "SetDefaultDllDirectories", "AddDllDirectory", "RemoveDllDirectory", "GetSystemFirmwareTable",
      "EnumSystemFirmwareTables", "GetPhysicallyInstalledSystemMemory", "CancelIoEx", "CompareStringEx",
      "LCMapStringEx", "GetLocaleInfoEx", "GetUserDefaultLocaleName", "LocaleNameToLCID", "LCIDToLocaleName",
      "GetDynamicTimeZoneInformation", "CreateThreadpoolWork", "SubmitThreadpoolWork", "GetErrorMode",
      "SetThreadErrorMode", "GetThreadErrorMode", "CreateFile2", "K32GetProcessMemoryInfo", "K32EnumProcesses",
      "QueryUnbiasedInterruptTime", "RaiseFailFastException", "GetQueuedCompletionStatusEx",
      "SetFileCompletionNotificationModes", "GetProductInfo", "GetNamedPipeClientProcessId", "Wow64GetThreadContext"}},
    {"user32.dll",
     {"SetProcessDPIAware", "IsProcessDPIAware", "ChangeWindowMessageFilter", "ChangeWindowMessageFilterEx",
      "GetWindowDisplayAffinity", "SetWindowDisplayAffinity", "RegisterTouchWindow", "AddClipboardFormatListener",
      "ShutdownBlockReasonCreate", "GetDpiForWindow", "SetProcessDpiAwarenessContext", "CalculatePopupWindowPosition",
      "RegisterPowerSettingNotification", "UpdateLayeredWindowIndirect", "LogicalToPhysicalPoint"}},
    {"shell32.dll", {"SHGetKnownFolderPath", "SHCreateItemFromParsingName", "Shell_NotifyIconGetRect",
                     "SHGetStockIconInfo", "SHOpenWithDialog"}},
    {"advapi32.dll", {"RegGetValueA", "RegGetValueW", "RegDeleteTreeA", "RegDeleteTreeW", "RegSetKeyValueA",
                      "RegSetKeyValueW", "RegLoadMUIStringW", "EventRegister", "EventWrite", "EventUnregister",
                      "RegDeleteKeyExA", "RegDeleteKeyExW"}},
    {"gdiplus.dll",
     {"GdipCreateEffect", "GdipDeleteEffect", "GdipSetEffectParameters", "GdipGetEffectParameters",
      "GdipGetEffectParameterSize", "GdipBitmapApplyEffect", "GdipBitmapCreateApplyEffect", "GdipDrawImageFX",
      "GdipBitmapConvertFormat", "GdipInitializePalette", "GdipBitmapGetHistogram", "GdipBitmapGetHistogramSize",
      "GdipImageSetAbort", "GdipGraphicsSetAbort", "GdipConvertToEmfPlus", "GdipConvertToEmfPlusToFile",
      "GdipConvertToEmfPlusToStream", "GdipFindFirstImageItem", "GdipGetImageItemData"}},
    {"gdi32.dll", {"D3DKMTOpenAdapterFromHdc", "GetFontRealizationInfo"}},
    {"comctl32.dll", {"TaskDialog", "TaskDialogIndirect", "LoadIconMetric", "LoadIconWithScaleDown"}},
};

// DLLs the system always loads from its own folder: the report tool runs
// from a folder others can write to and may import nothing else.
const std::set<std::string> kReportToolDlls = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll",
                                                "msvcrt.dll",   "ntdll.dll",  "shell32.dll", "ole32.dll"};

// The shipped programs are the 32-bit build's; drive S: is its bin folder.
const char kShippedFolder[] = "S:\\";

// The result keeps its trailing separator, so a file name can be appended directly. A path without
// any separator gives an empty string, because npos + 1 wraps to 0.
std::string folder_of_this_test() {
    char path[MAX_PATH * 2] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// A file that cannot be opened gives an empty vector, which callers notice through the reader's
// valid flag or a size check.
std::vector<std::uint8_t> read_file(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // FILE_SHARE_READ lets the file be opened while others read it; two of the tests read the very
    // program that is running.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(::GetFileSize(file, nullptr));
    DWORD read = 0;
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    ::CloseHandle(file);
    // Cut down to what was really read, so a short or failed read leaves no zero bytes that could
    // pass for file content.
    bytes.resize(read);
    return bytes;
}

// "dll!function" for every import of the list above.
std::set<std::string> post_xp_imports(const PeImports& pe) {
    std::set<std::string> found;
    for (const auto& [dll, names] : pe.functions) {
        // The lookup is exact, so it relies on the reader giving DLL names in lower case like the
        // table. A DLL without an entry is skipped, not reported: the result covers listed
        // functions only.
        auto post_xp = kPostXpFunctions.find(dll);
        if (post_xp == kPostXpFunctions.end()) continue;
        for (const std::string& name : names)
            if (post_xp->second.count(name)) found.insert(dll + "!" + name);
    }
    return found;
}

// Returning a value rules out ASSERT here, so a missing file is recorded as a failure and reading
// goes on. The reader answers empty input with valid == false, and the ASSERT_TRUE(pe.valid) in
// each caller then ends the test.
PeImports read_shipped(const std::string& name) {
    const std::vector<std::uint8_t> bytes = read_file(kShippedFolder + name);
    EXPECT_FALSE(bytes.empty()) << name << " not found in the shipped build's folder (S:); build the 'mingw' preset";
    return read_pe_imports(bytes);
}

// The parameter is the program's file name. Each test reads and parses the file again, so the
// tests share no state.
class ShippedProgram : public ::testing::TestWithParam<const char*> {
protected:
    PeImports imports() const { return read_shipped(GetParam()); }
};

TEST_P(ShippedProgram, IsA32BitProgramImportingNothingWindowsXpLacks) {
    const PeImports pe = imports();
    ASSERT_TRUE(pe.valid);
    EXPECT_FALSE(pe.pe32_plus);
    // Without this an import table read as empty would pass the next check for want of anything to
    // find.
    EXPECT_FALSE(pe.functions.empty());
    // Comparing with an empty set, rather than asking whether it is empty, makes a failure print
    // the names of the offending functions.
    EXPECT_EQ(post_xp_imports(pe), std::set<std::string>{});
}

TEST_P(ShippedProgram, DeclaresWindowsXpAsItsSubsystemVersion) {
    const PeImports pe = imports();
    ASSERT_TRUE(pe.valid);
    // Windows XP is version 5.1, and the loader refuses a program whose subsystem version is
    // higher than the system's own. A toolchain default of 6.0, for example, would keep the
    // program from starting there.
    EXPECT_EQ(pe.subsystem_major, 5);
    EXPECT_EQ(pe.subsystem_minor, 1);
    EXPECT_EQ(pe.os_major, 5);
    EXPECT_EQ(pe.os_minor, 1);
}

// Test names may not contain a dot, so the name is cut at the first one: "hwcheck.exe" becomes
// "hwcheck".
INSTANTIATE_TEST_SUITE_P(Programs, ShippedProgram, ::testing::Values("hwcheck.exe", "kcreport.exe"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

TEST(ReportTool, ImportsOnlyDllsTheSystemLoadsFromItsOwnFolder) {
    const PeImports pe = read_shipped("kcreport.exe");
    ASSERT_TRUE(pe.valid);
    // This is an allow list, the reverse of the table of functions: a DLL nobody thought of fails
    // here, and the message names it.
    for (const auto& entry : pe.functions) EXPECT_EQ(kReportToolDlls.count(entry.first), 1u) << entry.first;
}

// The counterpart to the checks that expect an empty set: it proves that the reader and the table
// do find such imports when a program has them.
TEST(ImportReader, ReportsThePostXpImportsOfAProgramThatHasThem) {
    const PeImports pe = read_pe_imports(read_file(folder_of_this_test() + "post_xp_fixture.exe"));
    ASSERT_TRUE(pe.valid);
    const std::set<std::string> found = post_xp_imports(pe);
    EXPECT_EQ(found.count("kernel32.dll!InitializeSRWLock"), 1u);
    EXPECT_EQ(found.count("kernel32.dll!GetTickCount64"), 1u);
}

TEST(ImportReader, ReadsThisBuildsOwnFormat) {
    // This test program is PE32+ in the 64-bit build and PE32 in the 32-bit
    // one. It carries the XP stand-in for the runtime's GetTickCount64 like
    // every program of the project, so that import is not taken from kernel32.
    const PeImports pe = read_pe_imports(read_file(folder_of_this_test() + "import_tables_tests.exe"));
    ASSERT_TRUE(pe.valid);
    // Building the tests for both widths exercises both header formats; in either build the
    // pointer size tells which one to expect.
    EXPECT_EQ(pe.pe32_plus, sizeof(void*) == 8);
    // ASSERT, because at() on the next line throws when the key is absent.
    ASSERT_TRUE(pe.functions.count("kernel32.dll"));
    // Finding a known function shows that names are read as well as DLLs, which the empty result
    // below could not show.
    EXPECT_TRUE(pe.functions.at("kernel32.dll").count("GetProcAddress"));
    EXPECT_EQ(post_xp_imports(pe), std::set<std::string>{});
}

TEST(ImportReader, RejectsWhatIsNotAPeFile) {
    EXPECT_FALSE(read_pe_imports({}).valid);
    // Two bytes carry the right signature but end long before the header offset at 0x3C, so the
    // reader has to check the length before it follows that field.
    EXPECT_FALSE(read_pe_imports({'M', 'Z'}).valid);
    std::vector<std::uint8_t> bytes = read_file(folder_of_this_test() + "import_tables_tests.exe");
    ASSERT_GT(bytes.size(), 0x200u);
    // The field at 0x3C holds the offset of the PE header. Its low two bytes are enough as long as
    // that offset is below 65536.
    const std::uint32_t pe = bytes[0x3C] | (bytes[0x3D] << 8);
    // Makes sure that both bytes of the magic, at pe + 24 and pe + 25, lie inside the file before
    // one is overwritten.
    ASSERT_LT(pe + 25u, bytes.size());
    // The magic follows the 4-byte signature and the 20-byte file header. Changing its low byte
    // turns 0x10B into 0x107 or 0x20B into 0x207, while the rest of the file stays intact, so only
    // the check of the magic can reject it.
    bytes[pe + 24] = 0x07;  // optional header magic of neither format
    EXPECT_FALSE(read_pe_imports(bytes).valid);
}

}  // namespace
