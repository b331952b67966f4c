// Graphics adapters from the display device list, their memory from the
// driver's registry key, and the primary monitor from its EDID.
#include <windows.h>

#include <cwchar>

#include "tools/kcreport/collect/machine_facts.h"
#include "tools/kcreport/collect/registry.h"
#include "tools/kcreport/collect/wide_text.h"
#include "tools/kcreport/parsers/edid.h"

namespace kcreport {
namespace {

const GUID kMonitorClass = {0x4d36e96e, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
// Room for 32 EDID blocks of 128 bytes; a longer value makes the registry query fail and the
// monitor is skipped.
constexpr DWORD kMaxEdidBytes = 4096;

// Stops at the terminator or at the array's end, whichever comes first, so a full array without a
// terminator is not read past.
std::wstring field(const wchar_t* text, std::size_t capacity) { return std::wstring(text, wcsnlen(text, capacity)); }

// The driver key named like "\Registry\Machine\System\...": opened below HKLM.
std::optional<std::uint64_t> adapter_memory(const std::wstring& device_key) {
    static const wchar_t kMachinePrefix[] = L"\\Registry\\Machine\\";
    const std::size_t prefix_length = wcslen(kMachinePrefix);
    // Registry paths ignore case, so the prefix is compared that way. "\Registry\Machine\System\X"
    // leaves "System\X"; a path that is only the prefix names no key and gives nothing.
    if (device_key.size() <= prefix_length || _wcsnicmp(device_key.c_str(), kMachinePrefix, prefix_length) != 0) {
        return std::nullopt;
    }
    RegistryKey key = RegistryKey::open(HKEY_LOCAL_MACHINE, device_key.substr(prefix_length));
    // The 64-bit value exists where the 32-bit one would overflow (4 GB and more).
    if (auto wide = key.number(L"HardwareInformation.qwMemorySize")) return wide;
    return key.number(L"HardwareInformation.MemorySize");
}

// Clears the structure on each call so nothing from the previous index remains, and sets cb, which
// the system requires beforehand. False also marks the end of the list.
bool display_device(const wchar_t* parent, DWORD index, DISPLAY_DEVICEW& device) {
    device = DISPLAY_DEVICEW{};
    device.cb = sizeof device;
    return ::EnumDisplayDevicesW(parent, index, &device, 0) != FALSE;
}

}  // namespace

std::vector<Adapter> read_display_adapters() {
    std::vector<Adapter> adapters;
    DISPLAY_DEVICEW device;
    for (DWORD index = 0; index < 64 && display_device(nullptr, index, device); ++index) {
        // Mirroring drivers are pseudo devices that repeat drawing done elsewhere, not graphics
        // cards.
        if (device.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) continue;
        Adapter adapter;
        adapter.name = to_report_text(field(device.DeviceString, 128));
        adapter.primary = (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
        adapter.memory_bytes = adapter_memory(field(device.DeviceKey, 128));
        adapters.push_back(adapter);
    }
    return order_adapters(adapters);
}

namespace {

// Keeps a parsed EDID with its device's driver key, the only link by which edid_of can find it.
struct StoredEdid {
    std::wstring driver;  // "{4d36e96e-...}\0001"
    edid::Monitor monitor;
};

// Every monitor EDID the system keeps, in SetupAPI's order.
std::vector<StoredEdid> stored_edids(const SetupApi& setup) {
    std::vector<StoredEdid> found;
    if (!setup) return found;
    SetupApi::DeviceList monitors = setup.present_devices(&kMonitorClass, nullptr);
    SP_DEVINFO_DATA info;
    for (DWORD index = 0; index < 64 && monitors.next(info, index); ++index) {
        win::unique_hkey key(monitors.open_device_key(info));
        if (!key) continue;
        BYTE bytes[kMaxEdidBytes];
        DWORD size = sizeof bytes;
        DWORD type = 0;
        // On success size holds the number of bytes actually read, which then limits the parser.
        if (::RegQueryValueExW(key.get(), L"EDID", nullptr, &type, bytes, &size) != ERROR_SUCCESS ||
            type != REG_BINARY) {
            continue;
        }
        auto parsed = edid::parse(bytes, size);
        if (!parsed) continue;
        auto driver = monitors.text_property(info, SPDRP_DRIVER);
        found.push_back(StoredEdid{driver ? *driver : std::wstring(), *parsed});
    }
    return found;
}

// The monitor's DeviceID ends in its driver key, which SetupAPI lists as the
// device's SPDRP_DRIVER.
const StoredEdid* edid_of(const std::vector<StoredEdid>& edids, const std::wstring& device_id) {
    for (const StoredEdid& stored : edids) {
        const std::wstring& driver = stored.driver;
        // An empty key would match the end of any ID, hence the first test; the length test keeps
        // the offset from going below zero. "MONITOR\ABC1234\{4d36e96e-...}\0001" matches the key
        // "{4d36e96e-...}\0001". The result points into the vector, which must stay unchanged
        // while it is used.
        if (!driver.empty() && device_id.size() >= driver.size() &&
            _wcsicmp(device_id.c_str() + device_id.size() - driver.size(), driver.c_str()) == 0) {
            return &stored;
        }
    }
    return nullptr;
}

MonitorFacts facts_of(const edid::Monitor& monitor, bool primary) {
    return MonitorFacts{firmware_to_report_text(monitor.model()), monitor.diagonal_tenths_inch(), primary};
}

}  // namespace

// Joins two sources: the display device list tells which monitors are active and on which adapter,
// the stored EDIDs give model and size. An entry for the primary goes in first when there is one,
// then the other active monitors in list order.
std::vector<MonitorFacts> read_monitors(const SetupApi& setup) {
    struct Active {
        DISPLAY_DEVICEW device;
        bool on_primary_adapter;
    };
    std::vector<Active> active;
    DISPLAY_DEVICEW adapter;
    DISPLAY_DEVICEW monitor;
    for (DWORD index = 0; index < 64 && display_device(nullptr, index, adapter); ++index) {
        std::wstring adapter_name = field(adapter.DeviceName, 32);
        // With an adapter's name as parent, the same call lists the monitors attached to that
        // adapter.
        for (DWORD m = 0; m < 16 && display_device(adapter_name.c_str(), m, monitor); ++m) {
            if (monitor.StateFlags & DISPLAY_DEVICE_ACTIVE) {
                active.push_back(Active{monitor, (adapter.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0});
            }
        }
    }
    std::vector<StoredEdid> edids = stored_edids(setup);

    // The primary: the first active monitor of the primary adapter; without
    // a matching EDID the first stored one stands for it, as hwcheck has
    // always been told.
    std::vector<MonitorFacts> monitors;
    // Points into the active list, which must not grow from here on; the last loop recognises the
    // primary by this address.
    const Active* primary = nullptr;
    for (const Active& candidate : active) {
        if (candidate.on_primary_adapter) {
            primary = &candidate;
            break;
        }
    }
    std::wstring primary_id = primary ? field(primary->device.DeviceID, 128) : std::wstring();
    if (const StoredEdid* matched = edid_of(edids, primary_id)) {
        monitors.push_back(facts_of(matched->monitor, true));
    } else if (!edids.empty()) {
        MonitorFacts stand_in = facts_of(edids.front().monitor, true);
        // With one monitor and one EDID there is nothing to mix up.
        stand_in.edid_matched = edids.size() == 1 && active.size() == 1;
        monitors.push_back(stand_in);
    } else if (primary) {
        Text name = to_report_text(field(primary->device.DeviceString, 128));
        // Without any EDID only the device's display name is known, so the diagonal is given as 0.
        if (!name.empty()) monitors.push_back(MonitorFacts{name, 0, true});
    }

    for (const Active& other : active) {
        if (&other == primary) continue;
        MonitorFacts facts;
        if (const StoredEdid* matched = edid_of(edids, field(other.device.DeviceID, 128))) {
            facts = facts_of(matched->monitor, false);
        } else {
            facts.model = to_report_text(field(other.device.DeviceString, 128));
        }
        if (!facts.model.empty()) monitors.push_back(facts);
    }
    return monitors;
}

}  // namespace kcreport
