/*
 * Builds the whole inventory by running the collectors in turn, each as a named part through
 * read_part. Firmware goes first because the processor and memory parts draw on the SMBIOS facts
 * it leaves in a shared local. SetupAPI is loaded once and serves both the chipset and the
 * monitors.
 */
#include "tools/kcreport/collect/inventory_reader.h"

#include "tools/kcreport/collect/machine_facts.h"
#include "tools/kcreport/collect/registry.h"
#include "tools/kcreport/collect/wide_text.h"
#include "tools/kcreport/parsers/smbios.h"

namespace kcreport {
namespace {

Text fw(const std::string& bytes) { return firmware_to_report_text(bytes); }

// Converts four raw firmware strings to report text. The last field starts empty; read_firmware
// sets the UUID afterwards, for the system only.
ProductFacts product(const std::string& maker, const std::string& name, const std::string& version,
                     const std::string& serial) {
    return ProductFacts{fw(maker), fw(name), fw(version), fw(serial), Text()};
}

// Fills both the inventory and the caller's firmware facts. Without SMBIOS data those facts stay
// empty, so only the registry's board strings can be set.
void read_firmware(Inventory& inv, smbios::Facts& firmware) {
    std::optional<SmbiosBytes> smbios_bytes = read_smbios();
    if (smbios_bytes) {
        smbios::Table table = smbios::parse_table(smbios_bytes->table.data(), smbios_bytes->table.size(),
                                                  smbios_bytes->major, smbios_bytes->minor);
        firmware = smbios::extract_facts(table);
    }
    if (firmware.bios) inv.bios = BiosFacts{fw(firmware.bios->vendor), fw(firmware.bios->version),
                                            fw(firmware.bios->release_date)};
    if (firmware.system) {
        const smbios::SystemProduct& s = *firmware.system;
        inv.system = product(s.manufacturer, s.product, s.version, s.serial);
        inv.system->uuid = s.uuid;
    }
    if (firmware.board) {
        const smbios::Board& b = *firmware.board;
        inv.board = product(b.manufacturer, b.product, b.version, b.serial);
    }
    // Vista and later copy the board strings here at boot.
    RegistryKey bios = RegistryKey::open(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\BIOS");
    // A missing value becomes empty text.
    inv.registry_board.maker = to_report_text(bios.string(L"BaseBoardManufacturer").value_or(L""));
    inv.registry_board.product = to_report_text(bios.string(L"BaseBoardProduct").value_or(L""));
}

void read_cpu(Inventory& inv, const smbios::Facts& firmware) {
    CpuFacts cpu = read_cpu_facts();
    inv.cpu_cores = cpu.cores;
    inv.cpu_threads = cpu.threads;
    // When the processor query gives no core count, the firmware's counts are added up: two
    // sockets of 4 cores make 8. The thread count has no such substitute.
    if (inv.cpu_cores == 0) {
        for (const smbios::Processor& socket : firmware.processors) inv.cpu_cores += socket.cores;
    }
    inv.cpu_brand = cpu.brand;
    if (inv.cpu_brand.empty() && !firmware.processors.empty()) inv.cpu_brand = fw(firmware.processors.front().version);

    // The raw firmware strings: the hypervisor names are ASCII.
    std::string system_maker = firmware.system ? firmware.system->manufacturer : "";
    std::string system_product = firmware.system ? firmware.system->product : "";
    std::string bios_vendor = firmware.bios ? firmware.bios->vendor : "";
    // The verdict is left unset when there is neither a system record nor a hypervisor vendor to
    // judge by; a BIOS vendor alone is not enough.
    if (firmware.system || !cpu.hypervisor_vendor.empty()) {
        inv.virtual_machine = virtual_machine_name(cpu.hypervisor_vendor, system_maker, system_product, bios_vendor);
    }
}

void read_memory(Inventory& inv, const smbios::Facts& firmware) {
    for (const smbios::MemoryModule& module : firmware.modules) {
        ModuleFacts facts;
        facts.size_kb = module.size_kb;
        // The maker is normalised while still raw firmware bytes, and converted to report text
        // after that.
        facts.maker = fw(smbios::normalize_memory_maker(module.maker));
        facts.type = module.type_name;
        facts.speed_mhz = module.speed_mhz;
        facts.locator = fw(module.device_locator);
        facts.part_number = fw(module.part_number);
        facts.serial = fw(module.serial);
        inv.modules.push_back(facts);
    }
    // Read whether or not the firmware listed any modules.
    inv.os_memory = read_os_memory();
}

}  // namespace

Inventory read_inventory() {
    Inventory inv;
    // Declared outside the parts because the lambdas share it by reference: one fills it, two
    // later ones read it.
    smbios::Facts firmware;
    read_part(inv, "firmware", [&] { read_firmware(inv, firmware); });
    read_part(inv, "os", [&] { inv.os = read_os_facts(); });
    read_part(inv, "cpu", [&] { read_cpu(inv, firmware); });

    // Loading may fail; read_chipset and the EDID search test for that and give empty results. The
    // object has to stay alive until the monitors are read.
    SetupApi setup = SetupApi::load();
    read_part(inv, "chipset", [&] {
        ChipsetFacts chipset = read_chipset(setup);
        inv.host_bridges = chipset.host_bridges;
        inv.isa_bridges = chipset.isa_bridges;
    });
    read_part(inv, "display", [&] { inv.adapters = read_display_adapters(); });
    read_part(inv, "monitors", [&] { inv.monitors = read_monitors(setup); });
    read_part(inv, "disks", [&] { inv.disks = read_disks(); });
    read_part(inv, "memory", [&] { read_memory(inv, firmware); });
    return inv;
}

}  // namespace kcreport
