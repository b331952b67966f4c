// libFuzzer target: EDID blocks as a monitor's registry key stores them.
#include <cstddef>
#include <cstdint>

#include "tools/kcreport/parsers/edid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto monitor = kcreport::edid::parse(data, size);
    if (!monitor) return 0;
    return monitor->model().size() + monitor->diagonal_tenths_inch() == static_cast<std::size_t>(-1);
}
