// Reading a PE file's header flags and its resources: the tree of types,
// names and languages, and the version information's blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PeResource {
    std::uint32_t type = 0;   // RT_... (resources named by text are not read)
    std::uint32_t name = 0;
    std::uint32_t language = 0;
    std::vector<std::uint8_t> data;
};

struct PeFile {
    bool valid = false;
    bool pe32_plus = false;
    std::uint16_t dll_characteristics = 0;
    std::vector<PeResource> resources;  // in the order of the tree
};

PeFile read_pe_file(const std::vector<std::uint8_t>& file);

// One block of a VS_VERSIONINFO resource: its key, its value (the text of
// a text value) and the blocks inside it.
struct VersionBlock {
    std::u16string key;
    bool text = false;
    std::vector<std::uint8_t> value;
    std::u16string text_value;
    std::vector<VersionBlock> children;
};

// The root block, with an empty key when the bytes are not version information.
VersionBlock read_version_info(const std::vector<std::uint8_t>& bytes);
