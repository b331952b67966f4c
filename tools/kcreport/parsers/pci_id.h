// PCI class code from the hardware or compatible ids of a PCI device, as
// SetupAPI lists them: "PCI\VEN_8086&DEV_29C0&CC_060000".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kcreport::pci {

struct ClassCode {
    std::uint8_t base = 0;
    std::uint8_t sub = 0;
};

std::optional<ClassCode> class_code_of(const std::string& id);
// The first id in the list that carries a class code.
std::optional<ClassCode> class_code_of(const std::vector<std::string>& ids);

constexpr ClassCode kHostBridge{0x06, 0x00};
constexpr ClassCode kIsaBridge{0x06, 0x01};
inline bool operator==(ClassCode a, ClassCode b) { return a.base == b.base && a.sub == b.sub; }

}  // namespace kcreport::pci
