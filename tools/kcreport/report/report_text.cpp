/*
 * Turns facts already read from the machine into the wording of the report and keeps nothing
 * between calls. Names of systems, processors, disks, monitors, chipsets and boards go through
 * collapse_blanks() before they are compared or joined, so padding neither hides a duplicate nor
 * makes an empty name look filled. Adapters get this in order_adapters(), so adapter_value()
 * expects entries that have been through it. Sizes with a decimal share one_decimal(), and the
 * tables of known strings are searched without regard to case by way of upper().
 */
#include "tools/kcreport/report/report_text.h"

#include <cctype>
#include <cstdio>

namespace kcreport {
namespace {

std::string upper(std::string text) {
    // Through unsigned char, because toupper() is undefined for negative values and the bytes of a
    // Chinese character are negative where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool contains(const std::string& haystack, const char* needle) {
    return upper(haystack).find(upper(needle)) != std::string::npos;
}

std::string collapse_blanks(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Testing single bytes cannot split a Chinese character: the second byte of a code page
        // 936 pair is 0x40 or higher.
        bool blank = c == ' ' || c == '\t' || c == 0;
        // An empty result counts as ending in a blank, which drops the leading ones; the loop
        // after this one needs to deal with the end only.
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out.push_back(blank ? ' ' : c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string number(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value));
    return buffer;
}

// value / divisor with one decimal, the ".0" left out.
std::string one_decimal(std::uint64_t value, std::uint64_t divisor) {
    // Adding half the divisor rounds to the nearest tenth: 238 by 10 gives 2385 / 10 = 238 tenths,
    // "23.8", and 240 by 10 gives 240 tenths, "24". The divisor must not be 0.
    std::uint64_t tenths = (value * 10 + divisor / 2) / divisor;
    std::string text = number(tenths / 10);
    if (tenths % 10) text += "." + number(tenths % 10);
    return text;
}

}  // namespace

Text tidy_text(const Text& text) { return collapse_blanks(text); }

Text os_name(const OsFacts& os) {
    Text name = collapse_blanks(os.product_name);
    if (name.empty()) {
        // Packs both numbers into one case label: 6.1 is 601 and 10.0 is 1000. Used only when the
        // system gave no product name.
        unsigned version = os.major * 100 + os.minor;
        switch (version) {
            case 500: name = "Windows 2000"; break;
            case 501: name = "Windows XP"; break;
            case 502: name = os.workstation ? "Windows XP Professional x64 Edition" : "Windows Server 2003"; break;
            case 600: name = os.workstation ? "Windows Vista" : "Windows Server 2008"; break;
            case 601: name = os.workstation ? "Windows 7" : "Windows Server 2008 R2"; break;
            case 602: name = os.workstation ? "Windows 8" : "Windows Server 2012"; break;
            case 603: name = os.workstation ? "Windows 8.1" : "Windows Server 2012 R2"; break;
            case 1000: name = os.workstation ? "Windows 10" : "Windows Server"; break;
            default: name = "Windows"; break;
        }
    }
    // Windows 11 kept "Windows 10" in its product name.
    if (os.major == 10 && os.build >= 22000 && os.workstation) {
        // Only the 10 characters of the name are exchanged, so "Windows 10 Pro" keeps its edition
        // and becomes "Windows 11 Pro". A name with neither version in it is replaced whole.
        std::size_t at = name.find("Windows 10");
        if (at != Text::npos) name.replace(at, 10, "Windows 11");
        else if (name.find("Windows 11") == Text::npos) name = "Windows 11";
    }
    // Version 5.1 gets an edition only if the name carries none, so a product name that already
    // says "Professional" is not given it twice.
    if (os.major == 5 && os.minor == 1 && !contains(name, "Professional") && !contains(name, "Home") &&
        !contains(name, "Edition")) {
        name += os.xp_home ? " Home Edition" : " Professional";
    }
    return name;
}

Text os_value(const OsFacts& os) {
    Text value = os_name(os);
    Text sp = collapse_blanks(os.service_pack);
    if (!sp.empty()) value += " " + sp;
    value += " (" + number(os.major) + "." + number(os.minor) + "." + number(os.build) + ", " +
             (os.is_64bit ? "64 位" : "32 位") + ")";
    return value;
}

Text cpu_value(const std::string& brand, unsigned cores, unsigned threads) {
    Text value = collapse_blanks(brand);
    if (value.empty()) return {};
    // Cores are shown only along with threads; a core count on its own leaves the brand without
    // brackets.
    if (cores && threads) {
        value += " (" + number(cores) + " 核 / " + number(threads) + " 线程)";
    } else if (threads) {
        value += " (" + number(threads) + " 线程)";
    }
    return value;
}

Text disk_size_text(std::uint64_t bytes) {
    const std::uint64_t kGB = 1000000000ull;
    // Small disks keep a decimal, where rounding to whole gigabytes would lose too much:
    // 7800000000 bytes read "7.8 GB", 500107862016 read "500 GB". Just below the limit, 9960000000
    // rounds to 100 tenths and reads "10 GB".
    if (bytes < 10 * kGB) return one_decimal(bytes, kGB) + " GB";
    return number((bytes + kGB / 2) / kGB) + " GB";
}

Text disk_value(const Text& model, std::optional<std::uint64_t> size_bytes, const std::string& bus,
                bool is_virtual) {
    Text name = collapse_blanks(model);
    std::vector<Text> details;
    // A size of 0 is treated like one that is missing.
    if (size_bytes && *size_bytes) details.push_back(disk_size_text(*size_bytes));
    if (!bus.empty()) details.push_back(bus);
    if (is_virtual) details.push_back("虚拟磁盘");
    if (name.empty() && details.empty()) return {};
    // A generic word stands in for the missing model, but only when there is a detail to show with
    // it; with neither, the result above is empty.
    if (name.empty()) name = is_virtual ? "虚拟磁盘" : "磁盘";
    if (details.empty()) return name;
    Text value = name + " (";
    for (std::size_t i = 0; i < details.size(); ++i) value += (i ? ", " : "") + details[i];
    return value + ")";
}

std::vector<Adapter> order_adapters(std::vector<Adapter> adapters) {
    std::vector<Adapter> ordered;
    // The first pass takes primary adapters and the second the rest, which keeps the given order
    // within each group.
    for (int pass = 0; pass < 2; ++pass) {
        for (Adapter& adapter : adapters) {
            adapter.name = collapse_blanks(adapter.name);
            if (adapter.name.empty() || adapter.primary != (pass == 0)) continue;
            // Points into `ordered`, so it is looked up afresh for each adapter: a push_back may
            // move the elements.
            Adapter* known = nullptr;
            for (Adapter& seen : ordered) {
                if (seen.name == adapter.name) known = &seen;
            }
            if (!known) {
                ordered.push_back(adapter);
            } else if (!known->memory_bytes) {
                // The entry seen first stays, with its place and primary flag, and takes over the
                // memory size of a later one of the same name if it had none.
                known->memory_bytes = adapter.memory_bytes;
            }
        }
    }
    return ordered;
}

Text adapter_value(const Adapter& adapter) {
    if (!adapter.memory_bytes || *adapter.memory_bytes == 0) return adapter.name;
    const std::uint64_t kMB = 1024 * 1024;
    std::uint64_t mb = (*adapter.memory_bytes + kMB / 2) / kMB;
    // Less than half a megabyte rounds to 0 and is not worth showing.
    if (mb == 0) return adapter.name;
    // The size is in whole megabytes by now: 6144 reads "6 GB", 1536 reads "1.5 GB" and 256 reads
    // "256 MB".
    Text size = mb >= 1024 ? one_decimal(mb, 1024) + " GB" : number(mb) + " MB";
    return adapter.name + " (" + size + ")";
}

Text monitor_value(const Text& model, unsigned diagonal_tenths_inch) {
    Text name = collapse_blanks(model);
    if (name.empty()) return {};
    if (diagonal_tenths_inch == 0) return name;
    return name + " (" + one_decimal(diagonal_tenths_inch, 10) + " 英寸)";
}

std::uint64_t installed_mb_from_os_total(std::uint64_t total_bytes) {
    const std::uint64_t kStep = 64ull * 1024 * 1024;
    // Rounds up to whole steps first, then turns steps into megabytes: a total of 4000 MB is 62.5
    // steps, taken as 63, which gives 4032. An exact multiple stays as it is and 0 stays 0.
    return (total_bytes + kStep - 1) / kStep * 64;
}

Text module_size_value(std::uint64_t size_mb) { return number(size_mb) + " MB"; }

Text chipset_value(const std::vector<Text>& host_bridges, const std::vector<Text>& isa_bridges) {
    std::vector<Text> parts;
    for (const auto* list : {&host_bridges, &isa_bridges}) {
        for (const Text& raw : *list) {
            Text name = collapse_blanks(raw);
            // An empty name starts out as seen, so the one test below drops both empty names and
            // repeats.
            bool seen = name.empty();
            for (const Text& part : parts) seen = seen || part == name;
            if (!seen) parts.push_back(name);
        }
    }
    Text value;
    for (std::size_t i = 0; i < parts.size(); ++i) value += (i ? " / " : "") + parts[i];
    return value;
}

bool is_placeholder(const std::string& text) {
    // The entries below must be in upper case with single blanks, or they could never match. The
    // whole text is compared, so "OEM" is a placeholder and "OEM Board" is not; an empty text
    // matches the first entry.
    std::string value = upper(collapse_blanks(text));
    static const char* const kPlaceholders[] = {
        "", "TO BE FILLED BY O.E.M.", "TO BE FILLED BY OEM", "DEFAULT STRING", "SYSTEM MANUFACTURER",
        "SYSTEM PRODUCT NAME", "SYSTEM VERSION", "NOT APPLICABLE", "NOT SPECIFIED", "NONE", "UNKNOWN",
        "UNDEFINED", "OEM", "O.E.M.", "N/A", "BASE BOARD MANUFACTURER", "BASE BOARD PRODUCT NAME",
        "TYPE2 - BOARD MANUFACTURER", "TYPE2 - BOARD PRODUCT NAME", "INVALID", "XXXXX", "0",
    };
    for (const char* placeholder : kPlaceholders) {
        if (value == placeholder) return true;
    }
    return false;
}

Text board_value(const std::string& maker, const std::string& product) {
    Text m = is_placeholder(maker) ? Text() : collapse_blanks(maker);
    Text p = is_placeholder(product) ? Text() : collapse_blanks(product);
    if (m.empty()) return p;
    if (p.empty()) return m;
    // Case is ignored, but the product keeps its own spelling: "ASUS" with "Asus P8H61" gives
    // "Asus P8H61". A product shorter than the maker never matches here.
    if (upper(p).compare(0, m.size(), upper(m)) == 0) return p;
    return m + " " + p;
}

std::string virtual_machine_name(const std::string& cpuid_vendor, const std::string& system_maker,
                                 const std::string& system_product, const std::string& bios_vendor) {
    // Blanks between the fields keep the end of one and the start of the next from forming a word
    // together. The tests run in order and the first match wins, ahead of the CPUID signature.
    std::string firmware = system_maker + " " + system_product + " " + bios_vendor;
    if (contains(firmware, "VirtualBox") || contains(firmware, "innotek")) return "VirtualBox";
    if (contains(firmware, "VMware")) return "VMware";
    if (contains(firmware, "Parallels")) return "Parallels";
    if (contains(firmware, "Xen")) return "Xen";
    if (contains(firmware, "QEMU") || contains(firmware, "KVM") || contains(firmware, "Bochs")) return "QEMU/KVM";
    // Needs both fields, since the maker's name alone also appears on real hardware.
    if (contains(system_maker, "Microsoft") && contains(system_product, "Virtual Machine")) return "Hyper-V";
    if (contains(firmware, "Amazon EC2")) return "Amazon EC2";
    if (contains(firmware, "Google Compute Engine")) return "Google Compute Engine";

    struct Signature {
        const char* vendor;
        const char* name;
    };
    static const Signature kSignatures[] = {
        {"KVMKVMKVM", "QEMU/KVM"}, {"TCGTCGTCGTCG", "QEMU"}, {"VMwareVMware", "VMware"},
        {"XenVMMXenVMM", "Xen"},   {"VBoxVBoxVBox", "VirtualBox"}, {" lrpepyh vr", "Parallels"},
        {"bhyve bhyve ", "bhyve"}, {"ACRNACRNACRN", "ACRN"},
    };
    for (const Signature& signature : kSignatures) {
        // Compares only as many characters as the entry has, so "KVMKVMKVM" matches whether or not
        // the vendor string is padded to 12. An empty vendor matches nothing, and a signature that
        // is not in the table gives an empty name.
        if (cpuid_vendor.compare(0, std::string(signature.vendor).size(), signature.vendor) == 0) {
            return signature.name;
        }
    }
    return {};
}

}  // namespace kcreport
