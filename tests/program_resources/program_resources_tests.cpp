// What Windows, Explorer and security software read from the shipped
// programs before running them: the manifest, the version information, the
// icon's sizes and the loader's protections. The shipped programs are the
// 32-bit build's (drive S:); this build's own copies sit beside this test.
#include "base/gzip_inflate.h"
#include "tests/program_resources/pe_resources.h"

#include "product_version.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

const std::uint32_t kRtIcon = 3, kRtGroupIcon = 14, kRtVersion = 16, kRtManifest = 24;
const std::uint32_t kSimplifiedChinese = 0x0804;

struct Program {
    const char* file;
    const char16_t* internal_name;
    const char16_t* description;
    std::vector<int> icon_sizes;
};

const Program kPrograms[] = {
    {"hwcheck.exe", u"hwcheck", u"酷查一键检测硬件", {16, 20, 24, 32, 40, 48, 64, 256}},
    // Embedded in hwcheck.exe as well, so it carries fewer sizes.
    {"kcreport.exe", u"kcreport", u"酷查硬件检测报告工具", {16, 32}},
};

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(::GetFileSize(file, nullptr));
    DWORD read = 0;
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    ::CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

std::string folder_of_this_test() {
    char path[MAX_PATH * 2] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

PeFile read_program(const std::string& path) {
    const std::vector<std::uint8_t> bytes = read_file(path);
    EXPECT_FALSE(bytes.empty()) << path << " not found (the shipped ones: build the 'mingw' preset)";
    return read_pe_file(bytes);
}

std::u16string utf16(const char* ascii) { return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii)); }

const PeResource* find(const PeFile& pe, std::uint32_t type, std::uint32_t name = 0) {
    for (const PeResource& resource : pe.resources)
        if (resource.type == type && (name == 0 || resource.name == name)) return &resource;
    return nullptr;
}

const VersionBlock* child(const VersionBlock& block, const std::u16string& key) {
    for (const VersionBlock& c : block.children)
        if (c.key == key) return &c;
    return nullptr;
}

class ShippedProgram : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        pe_ = read_program(std::string("S:\\") + GetParam().file);
        ASSERT_TRUE(pe_.valid);
    }
    PeFile pe_;
};

TEST_P(ShippedProgram, ManifestAsksForNoElevationNamesTheWindowsVersionsAndNothingElse) {
    const PeResource* manifest = find(pe_, kRtManifest, 1);
    ASSERT_NE(manifest, nullptr) << "no manifest (RT_MANIFEST 1)";
    const std::string text(manifest->data.begin(), manifest->data.end());
    for (const char* entry : {
             "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
             "version=\"" HW_FILE_VERSION_TEXT "\"",
             "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Windows Vista
             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
             "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
         })
        EXPECT_NE(text.find(entry), std::string::npos) << entry;
    // hwcheck scales its windows and says so (system DPI; no per-monitor
    // statement); the console tool says nothing of DPI. Neither asks for the
    // system's newer common controls, which the skin was not made over.
    const bool scales_itself = std::string(GetParam().file).find("hwcheck") != std::string::npos;
    const char* dpi_aware = "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>";
    EXPECT_EQ(scales_itself, text.find(dpi_aware) != std::string::npos) << dpi_aware;
    for (const char* absent : {"dpiAwareness", "Common-Controls", "PerMonitor"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

TEST_P(ShippedProgram, VersionInformationInSimplifiedChineseFirst) {
    const PeResource* resource = find(pe_, kRtVersion, 1);
    ASSERT_NE(resource, nullptr) << "no version information";
    EXPECT_EQ(resource->language, kSimplifiedChinese);
    const VersionBlock root = read_version_info(resource->data);
    ASSERT_EQ(root.key, u"VS_VERSION_INFO");

    // VS_FIXEDFILEINFO: the numbers Explorer shows as the file version.
    ASSERT_GE(root.value.size(), 52u);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(root.value[at] | root.value[at + 1] << 8 | root.value[at + 2] << 16 |
                             std::uint32_t(root.value[at + 3]) << 24);
    };
    EXPECT_EQ(u32(0), 0xFEEF04BDu);
    for (const std::size_t at : {8u, 16u}) {  // file version, product version
        EXPECT_EQ(u32(at), std::uint32_t(HW_VERSION_MAJOR << 16 | HW_VERSION_MINOR));
        EXPECT_EQ(u32(at + 4), std::uint32_t(HW_VERSION_PATCH << 16));
    }

    const VersionBlock* strings = child(root, u"StringFileInfo");
    ASSERT_NE(strings, nullptr);
    ASSERT_FALSE(strings->children.empty());
    const VersionBlock& table = strings->children.front();
    EXPECT_EQ(table.key, u"080404B0");  // Simplified Chinese, UTF-16
    std::map<std::u16string, std::u16string> values;
    for (const VersionBlock& value : table.children) values[value.key] = value.text_value;
    const Program& program = GetParam();
    const std::map<std::u16string, std::u16string> expected = {
        {u"ProductName", u"酷查一键检测硬件"},
        {u"CompanyName", u"酷查"},
        {u"FileDescription", program.description},
        {u"LegalCopyright", u"版权所有 (C) 2026 酷查"},
        {u"OriginalFilename", utf16(program.file)},
        {u"InternalName", program.internal_name},
        {u"FileVersion", utf16(HW_FILE_VERSION_TEXT)},
        {u"ProductVersion", utf16(HW_VERSION_TEXT)},
    };
    EXPECT_EQ(values, expected);

    const VersionBlock* variables = child(root, u"VarFileInfo");
    ASSERT_NE(variables, nullptr);
    const VersionBlock* translation = child(*variables, u"Translation");
    ASSERT_NE(translation, nullptr);
    ASSERT_GE(translation->value.size(), 4u);
    EXPECT_EQ(translation->value[0] | translation->value[1] << 8, 0x0804);
    EXPECT_EQ(translation->value[2] | translation->value[3] << 8, 1200);
}

// The icon group lists each size once; each picture is there, as a 32-bit
// BMP below 256 pixels (what Windows XP reads) and as a PNG at 256.
TEST_P(ShippedProgram, IconHasEverySizeAsTheRightKindOfPicture) {
    const PeResource* group = find(pe_, kRtGroupIcon);
    ASSERT_NE(group, nullptr) << "no icon";
    EXPECT_EQ(group->language, kSimplifiedChinese);
    const std::vector<std::uint8_t>& g = group->data;
    ASSERT_GE(g.size(), 6u);
    const unsigned count = g[4] | g[5] << 8;
    ASSERT_EQ(g.size(), 6u + 14u * count);
    std::vector<int> sizes;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t* e = &g[6 + 14 * i];
        const int size = e[0] ? e[0] : 256;
        sizes.push_back(size);
        SCOPED_TRACE(size);
        EXPECT_EQ(e[1], e[0]);
        EXPECT_EQ(e[6] | e[7] << 8, 32);  // bits per pixel
        const PeResource* picture = find(pe_, kRtIcon, e[12] | e[13] << 8);
        ASSERT_NE(picture, nullptr);
        const std::vector<std::uint8_t>& p = picture->data;
        EXPECT_EQ(p.size(), std::size_t(e[8] | e[9] << 8 | e[10] << 16 | e[11] << 24));
        ASSERT_GE(p.size(), 40u);
        auto be32 = [&](std::size_t at) { return std::uint32_t(p[at] << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3]); };
        auto le32 = [&](std::size_t at) { return std::uint32_t(p[at] | p[at + 1] << 8 | p[at + 2] << 16 | p[at + 3] << 24); };
        const bool png = be32(0) == 0x89504E47u;
        EXPECT_EQ(png, size == 256);
        if (png) {
            EXPECT_EQ(be32(16), 256u);  // IHDR: width, height, 8 bits, RGBA
            EXPECT_EQ(be32(20), 256u);
            EXPECT_EQ(p[24], 8);
            EXPECT_EQ(p[25], 6);
        } else {
            EXPECT_EQ(le32(0), 40u);  // BITMAPINFOHEADER, the AND mask below the colours
            EXPECT_EQ(le32(4), std::uint32_t(size));
            EXPECT_EQ(le32(8), std::uint32_t(2 * size));
            EXPECT_EQ(p[14] | p[15] << 8, 32);
            EXPECT_EQ(p.size(), 40u + 4u * size * size + std::size_t((size + 31) / 32 * 4) * size);
        }
    }
    EXPECT_EQ(sizes, GetParam().icon_sizes);
}

INSTANTIATE_TEST_SUITE_P(Programs, ShippedProgram, ::testing::ValuesIn(kPrograms), [](const auto& info) {
    return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
});

// Address-space layout randomisation, no-execute data and the
// terminal-server flag, in the shipped programs and in this build's own;
// a 64-bit program also randomises over the whole 64-bit address space.
TEST(LoaderProtections, AreAskedForByEveryProgram) {
    const std::uint16_t kHighEntropy = 0x0020, kDynamicBase = 0x0040, kNxCompat = 0x0100, kTsAware = 0x8000;
    for (const std::string folder : {std::string("S:\\"), folder_of_this_test()})
        for (const char* file : {"hwcheck.exe", "kcreport.exe"}) {
            SCOPED_TRACE(folder + file);
            const PeFile pe = read_program(folder + file);
            ASSERT_TRUE(pe.valid);
            EXPECT_EQ(pe.dll_characteristics & (kDynamicBase | kNxCompat | kTsAware), kDynamicBase | kNxCompat | kTsAware);
            EXPECT_EQ((pe.dll_characteristics & kHighEntropy) != 0, pe.pe32_plus);
        }
}

#ifdef HW_EMBEDS_OWN_REPORT_TOOL
// hwcheck.exe carries the report tool as a gzip stream, which inflates to
// the kcreport.exe built beside it, byte for byte.
TEST(EmbeddedReportTool, IsTheToolBuiltBesideItCompressed) {
    const std::uint32_t kRtRcdata = 10, kFirstToolFile = 1000;
    const PeFile pe = read_program(folder_of_this_test() + "hwcheck.exe");
    ASSERT_TRUE(pe.valid);
    const PeResource* packed = find(pe, kRtRcdata, kFirstToolFile);
    ASSERT_TRUE(packed);
    ByteBuffer inflated;
    ASSERT_EQ(gzip::inflate(packed->data.data(), packed->data.size(), 64 << 20, inflated), gzip::Result::ok);
    const std::vector<std::uint8_t> tool = read_file(folder_of_this_test() + "kcreport.exe");
    EXPECT_EQ(inflated.size(), tool.size());
    EXPECT_TRUE(inflated == tool) << "the inflated tool differs from kcreport.exe";
    EXPECT_LT(packed->data.size(), tool.size() / 2);
}
#endif

TEST(ResourceReader, RejectsWhatIsNotAPeFileAndReadsAFileWithoutResources) {
    EXPECT_FALSE(read_pe_file({}).valid);
    EXPECT_FALSE(read_pe_file({'M', 'Z'}).valid);
    EXPECT_TRUE(read_version_info({1, 2, 3}).key.empty());
    // This test program has no resources of its own.
    const PeFile self = read_program(folder_of_this_test() + "program_resources_tests.exe");
    ASSERT_TRUE(self.valid);
    EXPECT_TRUE(self.resources.empty());
}

}  // namespace
