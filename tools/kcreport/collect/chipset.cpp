// Chipset names: the descriptions of the PCI host and ISA bridges.
#include "tools/kcreport/collect/machine_facts.h"
#include "tools/kcreport/collect/wide_text.h"
#include "tools/kcreport/parsers/pci_id.h"

namespace kcreport {

// Without SetupAPI both lists stay empty. The index limit bounds the loop even if the enumeration
// never reports its end.
ChipsetFacts read_chipset(const SetupApi& setup) {
    ChipsetFacts chipset;
    if (!setup) return chipset;
    SetupApi::DeviceList devices = setup.present_devices(nullptr, L"PCI");
    SP_DEVINFO_DATA info;
    for (DWORD index = 0; index < 1024 && devices.next(info, index); ++index) {
        std::vector<std::string> ids;
        // Both identifier lists are joined, compatible IDs first, and class_code_of looks for the
        // PCI class code in the result.
        for (DWORD property : {DWORD(SPDRP_COMPATIBLEIDS), DWORD(SPDRP_HARDWAREID)}) {
            for (const std::wstring& id : devices.multi_text_property(info, property)) ids.push_back(to_report_text(id));
        }
        auto code = pci::class_code_of(ids);
        // Devices with no class code, or with that of another kind of device, are passed over.
        if (!code || !(*code == pci::kHostBridge || *code == pci::kIsaBridge)) continue;
        auto description = devices.text_property(info, SPDRP_DEVICEDESC);
        if (!description) continue;
        (*code == pci::kHostBridge ? chipset.host_bridges : chipset.isa_bridges)
            .push_back(to_report_text(*description));
    }
    return chipset;
}

}  // namespace kcreport
