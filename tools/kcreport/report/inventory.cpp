/*
 * Keeps one table of part ids and names, which feeds both the id list and the name lookup, and
 * derives the memory total and the text of failed parts from an Inventory.
 */
#include "tools/kcreport/report/inventory.h"

namespace kcreport {
namespace {

struct Part {
    const char* id;
    const char* name;
};
const Part kParts[] = {
    {"firmware", "固件信息 (SMBIOS)"}, {"os", "操作系统"}, {"cpu", "处理器"}, {"chipset", "主板芯片组"},
    {"display", "显示设备"},          {"monitors", "显示器"}, {"disks", "硬盘"}, {"memory", "内存"},
};

}  // namespace

const std::vector<std::string>& inventory_part_ids() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> list;
        for (const Part& part : kParts) list.push_back(part.id);
        return list;
    }();
    return ids;
}

Text part_display_name(const std::string& id) {
    for (const Part& part : kParts) {
        if (id == part.id) return part.name;
    }
    // An id missing from the table is shown as it stands, so a failed part still gets named.
    return id;
}

std::optional<std::uint64_t> installed_memory_bytes(const Inventory& inventory) {
    std::uint64_t listed_kb = 0;
    // An unknown size counts as 0: modules of 8388608 KB and unknown give 8589934592 bytes.
    for (const ModuleFacts& module : inventory.modules) listed_kb += module.size_kb.value_or(0);
    if (listed_kb) return listed_kb * 1024;
    if (inventory.os_memory.installed_kb) return *inventory.os_memory.installed_kb * 1024;
    return std::nullopt;
}

Text failed_parts_text(const Inventory& inventory) {
    Text names;
    for (const std::string& id : inventory.failed_parts) names += (names.empty() ? "" : "、") + part_display_name(id);
    return names;
}

}  // namespace kcreport
