// libFuzzer target: code page 936 cutting and cleaning, and PCI ids, on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/kcreport/parsers/gbk_text.h"
#include "tools/kcreport/parsers/pci_id.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t limit = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string cut = kcreport::gbk::cut(text, limit);
    std::string clean = kcreport::gbk::clean_value(text, limit);
    // Both must stay within the limit and be a prefix (cut) of the input.
    if (cut.size() > limit || clean.size() > limit || text.compare(0, cut.size(), cut) != 0) __builtin_trap();
    auto code = kcreport::pci::class_code_of(text);
    return code && code->base == 0xFF && code->sub == 0xFF && cut.empty();
}
