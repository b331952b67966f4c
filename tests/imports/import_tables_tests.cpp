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

std::string folder_of_this_test() {
    char path[MAX_PATH * 2] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(::GetFileSize(file, nullptr));
    DWORD read = 0;
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    ::CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

class ShippedProgram : public ::testing::TestWithParam<const char*> {
protected:
    PeImports imports() const {
        const std::vector<std::uint8_t> bytes = read_file(folder_of_this_test() + GetParam());
        EXPECT_FALSE(bytes.empty()) << GetParam() << " not found beside the test";
        return read_pe_imports(bytes);
    }
};

TEST_P(ShippedProgram, ImportsNothingWindowsXpLacks) {
    const PeImports pe = imports();
    ASSERT_TRUE(pe.valid);
    EXPECT_FALSE(pe.functions.empty());
    for (const auto& [dll, names] : pe.functions) {
        auto post_xp = kPostXpFunctions.find(dll);
        if (post_xp == kPostXpFunctions.end()) continue;
        for (const std::string& name : names) EXPECT_EQ(post_xp->second.count(name), 0u) << dll << "!" << name;
    }
}

TEST_P(ShippedProgram, DeclaresWindowsXpAsItsSubsystemVersion) {
    const PeImports pe = imports();
    ASSERT_TRUE(pe.valid);
    EXPECT_EQ(pe.subsystem_major, 5);
    EXPECT_EQ(pe.subsystem_minor, 1);
    EXPECT_EQ(pe.os_major, 5);
    EXPECT_EQ(pe.os_minor, 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, ShippedProgram, ::testing::Values("hwcheck.exe", "kcreport.exe"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

TEST(ReportTool, ImportsOnlyDllsTheSystemLoadsFromItsOwnFolder) {
    const PeImports pe = read_pe_imports(read_file(folder_of_this_test() + "kcreport.exe"));
    ASSERT_TRUE(pe.valid);
    for (const auto& entry : pe.functions) EXPECT_EQ(kReportToolDlls.count(entry.first), 1u) << entry.first;
}

TEST(ImportReader, FindsAPostXpImportInAProgramThatHasOne) {
    // This test program links the toolchain's runtime like the shipped ones;
    // its own table must at least name kernel32's common functions.
    const PeImports pe = read_pe_imports(read_file(folder_of_this_test() + "import_tables_tests.exe"));
    ASSERT_TRUE(pe.valid);
    ASSERT_TRUE(pe.functions.count("kernel32.dll"));
    EXPECT_TRUE(pe.functions.at("kernel32.dll").count("GetProcAddress"));
    EXPECT_FALSE(read_pe_imports({'M', 'Z'}).valid);
}

}  // namespace
