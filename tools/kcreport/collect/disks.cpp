// Physical disks through storage IOCTLs on handles opened without read
// access, so that no administrator rights are needed.
#include <windows.h>
#include <winioctl.h>

#include <cstdio>

#include "base/win_handles.h"
#include "tools/kcreport/collect/machine_facts.h"
#include "tools/kcreport/collect/wide_text.h"
#include "tools/kcreport/parsers/storage_descriptor.h"

namespace kcreport {
namespace {

constexpr int kMaxPhysicalDrives = 32;
constexpr DWORD kDescriptorBytes = 1024;

// The sharing flags let the open succeed while others hold the device, and OPEN_EXISTING is
// required for device paths. Callers test the returned handle for failure.
win::unique_file open_device(const wchar_t* path) {
    return win::unique_file(::CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                          nullptr));
}

// Asks the storage driver for the device's descriptor; nothing when it refuses or the reply cannot
// be parsed.
std::optional<storage::Device> query_device(HANDLE device) {
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    BYTE buffer[kDescriptorBytes] = {};
    DWORD returned = 0;
    if (!::DeviceIoControl(device, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, buffer, sizeof buffer,
                           &returned, nullptr)) {
        return std::nullopt;
    }
    // The parser gets only the bytes the driver filled in, never more than the buffer holds.
    if (returned > sizeof buffer) returned = sizeof buffer;
    return storage::parse_device_descriptor(buffer, returned);
}

// The size in bytes, taken straight from the extended query where the driver knows it and
// otherwise worked out from the older geometry; nothing when neither answers with a positive
// figure.
std::optional<std::uint64_t> disk_size(HANDLE device) {
    DISK_GEOMETRY_EX geometry_ex{};
    DWORD returned = 0;
    // The structure ends in data of variable length, so the reply is accepted once it reaches the
    // end of DiskSize rather than the full structure size.
    if (::DeviceIoControl(device, IOCTL_DISK_GET_DRIVE_GEOMETRY_EX, nullptr, 0, &geometry_ex, sizeof geometry_ex,
                          &returned, nullptr) &&
        returned >= offsetof(DISK_GEOMETRY_EX, DiskSize) + sizeof geometry_ex.DiskSize &&
        geometry_ex.DiskSize.QuadPart > 0) {
        return static_cast<std::uint64_t>(geometry_ex.DiskSize.QuadPart);
    }
    DISK_GEOMETRY geometry{};
    if (::DeviceIoControl(device, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &geometry, sizeof geometry, &returned,
                          nullptr) &&
        returned >= sizeof geometry && geometry.Cylinders.QuadPart > 0) {
        // Widening the first factor keeps the whole product in 64 bits: 1000 cylinders of 255
        // tracks, 63 sectors and 512 bytes make 8,225,280,000, too much for 32.
        return static_cast<std::uint64_t>(geometry.Cylinders.QuadPart) * geometry.TracksPerCylinder *
               geometry.SectorsPerTrack * geometry.BytesPerSector;
    }
    return std::nullopt;
}

// Builds one entry from whatever answered. Without a descriptor the model is the fallback name,
// the bus is empty, the disk is not called virtual and the serial stays unset.
DiskFacts describe(const std::optional<storage::Device>& device, std::optional<std::uint64_t> size,
                   const Text& fallback_name) {
    DiskFacts disk;
    disk.model = device ? firmware_to_report_text(device->model()) : Text();
    if (disk.model.empty()) disk.model = fallback_name;
    disk.size_bytes = size;
    disk.bus = device ? storage::bus_name(device->bus) : "";
    disk.is_virtual = device && storage::is_virtual_disk(*device);
    if (device) disk.serial = firmware_to_report_text(device->serial);
    return disk;
}

// A disk the report can say anything about.
bool worth_listing(const DiskFacts& disk) {
    return !disk_value(disk.model, disk.size_bytes, disk.bus, disk.is_virtual).empty();
}

// Wine and locked-down systems that hide the physical drives: one line per
// fixed volume, named after the device where it answers, sized by the volume.
std::vector<DiskFacts> read_fixed_volumes() {
    std::vector<DiskFacts> lines;
    DWORD drives = ::GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        // Bit 0 stands for A:, so C: is bit 2, mask 4. A failed GetLogicalDrives gives 0 and so no
        // lines.
        if (!(drives & (1u << letter))) continue;
        wchar_t root[] = L"A:\\";
        root[0] = static_cast<wchar_t>(L'A' + letter);
        if (::GetDriveTypeW(root) != DRIVE_FIXED) continue;
        // Without a trailing backslash the path names the volume device itself; the root form with
        // one is what the drive type and free space calls take. Index 4 is the drive letter.
        wchar_t volume_path[] = L"\\\\.\\A:";
        volume_path[4] = root[0];
        win::unique_file volume = open_device(volume_path);
        std::optional<storage::Device> device = volume ? query_device(volume.get()) : std::nullopt;
        std::optional<std::uint64_t> size = volume ? disk_size(volume.get()) : std::nullopt;
        ULARGE_INTEGER total{};
        // Used only when the device gave no size. This total can be smaller than the volume where
        // the user has a disk quota.
        if (!size && ::GetDiskFreeSpaceExW(root, nullptr, &total, nullptr) && total.QuadPart > 0) {
            size = total.QuadPart;
        }
        char name[32];
        std::snprintf(name, sizeof name, "本地磁盘 %c:", static_cast<char>('A' + letter));
        DiskFacts line = describe(device, size, name);
        if (worth_listing(line)) lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::vector<DiskFacts> read_disks() {
    std::vector<DiskFacts> lines;
    for (int number = 0; number < kMaxPhysicalDrives; ++number) {
        wchar_t path[32];
        std::swprintf(path, 32, L"\\\\.\\PhysicalDrive%d", number);
        win::unique_file drive = open_device(path);
        // Drive numbers can have gaps, so a number that does not open is skipped and does not end
        // the search.
        if (!drive) continue;
        std::optional<storage::Device> device = query_device(drive.get());
        std::optional<std::uint64_t> size = disk_size(drive.get());
        if (!device && !size) continue;
        DiskFacts line = describe(device, size, Text());
        if (worth_listing(line)) lines.push_back(line);
    }
    // The volumes are a substitute for the physical list, never an addition to it, so a disk is
    // not listed both ways.
    if (lines.empty()) lines = read_fixed_volumes();
    return lines;
}

// Fills two independent sizes, the volume's and the disk's; each stays unset when its own query
// fails, and the early returns keep what was found so far.
SystemDiskSize read_system_disk_size() {
    SystemDiskSize size;
    wchar_t windows[MAX_PATH];
    UINT length = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
    // A length of 0 means failure, and MAX_PATH or more means the buffer was too small and holds
    // no path. The colon makes sure the first character is a drive letter.
    if (length < 2 || length >= MAX_PATH || windows[1] != L':') return size;
    wchar_t root[] = L"C:\\";
    root[0] = windows[0];
    ULARGE_INTEGER total{};
    if (::GetDiskFreeSpaceExW(root, nullptr, &total, nullptr) && total.QuadPart > 0) size.volume_bytes = total.QuadPart;

    // The disk under the volume; a volume spread over several disks (a
    // dynamic one) has no single number and leaves only the volume's size.
    wchar_t volume_path[] = L"\\\\.\\C:";
    volume_path[4] = windows[0];
    win::unique_file volume = open_device(volume_path);
    STORAGE_DEVICE_NUMBER number{};
    DWORD returned = 0;
    // Device numbers count within a device type, so the number may be put into a PhysicalDrive
    // path only when the type is disk.
    if (!volume ||
        !::DeviceIoControl(volume.get(), IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number, sizeof number,
                           &returned, nullptr) ||
        returned < sizeof number || number.DeviceType != FILE_DEVICE_DISK) {
        return size;
    }
    wchar_t drive_path[32];
    std::swprintf(drive_path, 32, L"\\\\.\\PhysicalDrive%lu", number.DeviceNumber);
    win::unique_file drive = open_device(drive_path);
    if (drive) size.disk_bytes = disk_size(drive.get());
    return size;
}

}  // namespace kcreport
