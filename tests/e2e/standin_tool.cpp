// A stand-in report tool for the end-to-end test: writes a fixed report the
// way the real tool does (complete, then renamed into place) and records its
// command line and the files it found beside it. HW_STANDIN_MODE makes it
// fail instead: "no-report" ends at once without a report, as the real tool
// does when it cannot write one; "run-on" runs on without one until it is
// ended, as a tool held up by security software would.
#include <windows.h>

#include <string>

namespace {

const char kReport[] =
    "[系统摘要]\r\n"
    "计算机|操作系统=Microsoft Windows 7 旗舰版 Service Pack 1 (6.1.7601, 64 位)\r\n"
    "主板|处理器名称=AMD A6-5400K APU with Radeon(tm) HD Graphics (2 核, 2 线程)\r\n"
    "主板|主板名称=ASUS F2A55-M LK2\r\n"
    "主板|主板芯片组=AMD A55 FCH\r\n"
    "显示设备|3D 加速器1=AMD Radeon HD 7540D (512 MB)\r\n"
    "显示设备|显示器1=Dell U2312HM (23 英寸)\r\n"
    "存储设备|硬盘驱动器1=ST1000DM003-1CH162 (1000 GB, SATA)\r\n"
    "存储设备|硬盘驱动器2=Kingston DataTraveler 3.0 (16 GB, USB)\r\n"
    "存储设备|硬盘驱动器3=Samsung SSD 850 EVO (250 GB, SATA)\r\n"
    "[DMI]\r\n"
    "内存设备1|内存设备|大小=4096 MB\r\n"
    "内存设备1|内存设备|制造商=Kingston\r\n"
    "内存设备2|内存设备|大小=4096 MB\r\n"
    "内存设备2|内存设备|制造商=Samsung\r\n";

bool write(const char* path, const std::string& bytes) {
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    return ::CloseHandle(file) && ok;
}

}  // namespace

// The report in the file HW_STANDIN_REPORT names, when it is set and can be
// read: screenshots show other machines with it.
std::string report_bytes() {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableA("HW_STANDIN_REPORT", path, sizeof path);
    if (length == 0 || length >= sizeof path) return kReport;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return kReport;
    std::string bytes(64 * 1024, '\0');
    DWORD read = 0;
    const bool ok = ::ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    ::CloseHandle(file);
    if (!ok) return kReport;
    bytes.resize(read);
    return bytes;
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
    char mode[32] = {};
    const DWORD mode_length = ::GetEnvironmentVariableA("HW_STANDIN_MODE", mode, sizeof mode);
    if (mode_length > 0 && mode_length < sizeof mode) {
        if (std::string(mode) == "no-report") return 3;
        if (std::string(mode) == "run-on")
            for (;;) ::Sleep(INFINITE);
    }
    const bool data_file_present = ::GetFileAttributesA("standin.dat") != INVALID_FILE_ATTRIBUTES;
    ::CreateDirectoryA("Reports", nullptr);
    if (!write("Reports\\standin-run.txt",
               std::string(command_line) + "\r\n" + (data_file_present ? "standin.dat" : "") + "\r\n"))
        return 1;
    if (!write("Reports\\kcp.tmp", report_bytes())) return 1;
    return ::MoveFileExA("Reports\\kcp.tmp", "Reports\\kcp.ini", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
