// libFuzzer target: STORAGE_DEVICE_DESCRIPTOR buffers from IOCTL_STORAGE_QUERY_PROPERTY.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tools/kcreport/parsers/storage_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kcreport::storage;
    auto device = parse_device_descriptor(data, size);
    if (!device) return 0;
    // strlen needs a terminated name for whatever bus value the buffer held.
    std::size_t total = device->model().size() + std::strlen(bus_name(device->bus)) + is_virtual_disk(*device);
    // Comparing the sum keeps the calls above from being optimized away.
    return total == static_cast<std::size_t>(-1);
}
