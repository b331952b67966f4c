// Reading the import table and version fields of a PE32 (32-bit) or PE32+
// (64-bit) file.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct PeImports {
    bool valid = false;
    bool pe32_plus = false;  // 64-bit layout
    std::uint16_t subsystem_major = 0, subsystem_minor = 0;
    std::uint16_t os_major = 0, os_minor = 0;
    // Lower-case DLL name -> imported function names (ordinals as "#n").
    std::map<std::string, std::set<std::string>> functions;
};

PeImports read_pe_imports(const std::vector<std::uint8_t>& file);
