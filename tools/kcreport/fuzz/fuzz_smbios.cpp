// libFuzzer target: SMBIOS tables as GetSystemFirmwareTable('RSMB') returns them.
#include <cstddef>
#include <cstdint>

#include "tools/kcreport/parsers/smbios.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kcreport::smbios;
    auto table = parse_firmware_table(data, size);
    if (!table) return 0;
    std::size_t total = 0;
    for (const Structure& s : table->structures) {
        // Index 0 and numbers beyond the strings a structure has are asked for too, so the lookup
        // must cope with both.
        for (unsigned index = 0; index < 8; ++index) total += s.string(static_cast<std::uint8_t>(index)).size();
        total += s.string_field(s.formatted_size() - 1).size();
    }
    Facts facts = extract_facts(*table);
    for (const MemoryModule& module : facts.modules) total += normalize_memory_maker(module.maker).size();
    // The sum makes use of every result, so the calls cannot be dropped as unused.
    return total == static_cast<std::size_t>(-1);
}
