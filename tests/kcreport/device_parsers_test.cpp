// EDID blocks, storage descriptors and PCI ids as the system hands them over.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tools/kcreport/parsers/edid.h"
#include "tools/kcreport/parsers/pci_id.h"
#include "tools/kcreport/parsers/storage_descriptor.h"

namespace kcreport {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a 128-byte EDID block. The setters return the builder for chaining and can come in any
// order unless they write the same 18-byte slot; finish() comes last, as its checksum covers what
// they wrote.
struct EdidBuilder {
    Bytes block = Bytes(128, 0);

    EdidBuilder() {
        const std::uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        std::memcpy(block.data(), header, 8);
        // Three five-bit letters with A as 1, high byte first: 0x10AC is 00100 00101 01100, or 4,
        // 5, 12. The product number below is stored low byte first.
        block[8] = 0x10;  // "DEL": D=4, E=5, L=12
        block[9] = 0xAC;
        block[10] = 0x65;  // product 0x4065
        block[11] = 0x40;
    }
    // Whole centimetres, the coarse size that the parser uses when the timing gives none.
    EdidBuilder& size_cm(std::uint8_t w, std::uint8_t h) {
        block[21] = w;
        block[22] = h;
        return *this;
    }
    // Fills the first descriptor slot, at 54, as a timing. Each size has 12 bits: the low eight in
    // a byte of its own, the high four sharing byte 68. For 518 x 324 (0x206 x 0x144) the bytes
    // are 0x06, 0x44 and 0x21.
    EdidBuilder& timing_size_mm(unsigned w, unsigned h) {
        block[54] = 0x01;  // non-zero pixel clock: a detailed timing
        block[55] = 0x1D;
        block[66] = w & 0xFF;
        block[67] = h & 0xFF;
        block[68] = static_cast<std::uint8_t>(((w >> 8) << 4) | (h >> 8));
        return *this;
    }
    // Clearing the slot leaves its pixel clock zero, which marks it as a descriptor and not a
    // timing. The text field holds 13 bytes: "X" becomes X, a line feed and eleven spaces, while
    // 13 characters or more fill it with no line feed.
    EdidBuilder& descriptor(std::size_t offset, std::uint8_t tag, const char* text) {
        std::memset(&block[offset], 0, 18);
        block[offset + 3] = tag;
        std::size_t length = std::strlen(text);
        for (std::size_t i = 0; i < 13; ++i) block[offset + 5 + i] = i < length ? text[i] : (i == length ? 0x0A : 0x20);
        return *this;
    }
    Bytes finish() {
        unsigned sum = 0;
        for (std::size_t i = 0; i < 127; ++i) sum += block[i];
        // Makes all 128 bytes add up to a multiple of 256: a remainder of 0x34 needs 0xCC. The
        // outer modulo turns 256 into 0 when the sum is already a multiple.
        block[127] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
        return block;
    }
};

TEST(Edid, NameAndDiagonalFromTheDetailedTiming) {
    Bytes block = EdidBuilder()
                      .size_cm(52, 32)
                      .timing_size_mm(518, 324)
                      .descriptor(72, 0xFF, "SERIAL123")
                      .descriptor(90, 0xFC, "DELL U2412M")
                      .finish();
    auto monitor = edid::parse(block.data(), block.size());
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->maker_id, "DEL");
    EXPECT_EQ(monitor->product, 0x4065);
    EXPECT_EQ(monitor->model(), "DELL U2412M");
    EXPECT_EQ(monitor->width_mm, 518u);
    // That is 24.05 inches, rounded to 241 tenths. The 52 x 32 cm fields would give 240, so this
    // value shows that the millimetres were used.
    EXPECT_EQ(monitor->diagonal_tenths_inch(), 241u);  // 610.98 mm
}

TEST(Edid, WithoutNameOrTimingSizeFallsBackToIdsAndCentimetres) {
    // 16 x 9 in the timing's size fields is an aspect ratio, not millimetres.
    Bytes block = EdidBuilder().size_cm(48, 27).timing_size_mm(16, 9).finish();
    auto monitor = edid::parse(block.data(), block.size());
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->model(), "DEL4065");
    // Taken as millimetres, 16 x 9 would give only 7 tenths of an inch.
    EXPECT_EQ(monitor->diagonal_tenths_inch(), 217u);  // 550.7 mm

    Bytes no_size = EdidBuilder().finish();
    auto unsized = edid::parse(no_size.data(), no_size.size());
    ASSERT_TRUE(unsized);
    EXPECT_EQ(unsized->diagonal_tenths_inch(), 0u);
}

// The builder stores just the first 13 of these 16 characters, so the parser has to stop at the
// end of the field. Slot 54 also shows that a name is found where a timing often sits.
TEST(Edid, FullThirteenCharacterNameWithoutLineFeed) {
    Bytes block = EdidBuilder().descriptor(54, 0xFC, "ABCDEFGHIJKLMNOP").finish();
    auto monitor = edid::parse(block.data(), block.size());
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->name, "ABCDEFGHIJKLM");
}

TEST(Edid, RejectsBadChecksumWrongHeaderAndShortBlocks) {
    Bytes good = EdidBuilder().descriptor(90, 0xFC, "X").finish();
    Bytes bad_sum = good;
    // One flipped bit changes the sum by one and leaves the header intact, so only the checksum
    // can cause the refusal.
    bad_sum[100] ^= 0x01;
    Bytes bad_header = good;
    bad_header[0] = 0x01;
    bad_header[127] = static_cast<std::uint8_t>(bad_header[127] - 1);  // checksum still right
    EXPECT_TRUE(edid::parse(good.data(), good.size()));
    EXPECT_FALSE(edid::parse(bad_sum.data(), bad_sum.size()));
    EXPECT_FALSE(edid::parse(bad_header.data(), bad_header.size()));
    EXPECT_FALSE(edid::parse(good.data(), 127));
    EXPECT_FALSE(edid::parse(nullptr, 128));
}

// A STORAGE_DEVICE_DESCRIPTOR with its strings placed after the fixed part.
struct Descriptor {
    Bytes bytes = Bytes(36, 0);

    // Sets the version and size fields to the fixed part's 36 bytes, then the bus at 28 and the
    // removable flag at 10. String offsets stay zero until text() sets them.
    Descriptor(storage::Bus bus, bool removable = false) {
        put(0, 36);
        put(4, 36);
        put(28, static_cast<std::uint32_t>(bus));
        bytes[10] = removable;
    }
    // Writes the value low byte first, as Windows lays out a DWORD.
    void put(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = (value >> (8 * i)) & 0xFF;
    }
    // The offset is recorded before the append, while the buffer's end is still where the string
    // will start; the size field is updated after it. A first string "ATA" lands at 36 and makes
    // the size 40 with its terminator, so the next starts at 40.
    Descriptor& text(std::size_t field, const char* value) {
        put(field, static_cast<std::uint32_t>(bytes.size()));
        bytes.insert(bytes.end(), value, value + std::strlen(value) + 1);
        put(4, static_cast<std::uint32_t>(bytes.size()));
        return *this;
    }
};
// Positions of the fields that hold string offsets, not of the strings themselves.
constexpr std::size_t kVendor = 12, kProduct = 16, kRevision = 20;

TEST(StorageDescriptor, ModelAndBusOfCommonDisks) {
    struct Case {
        storage::Bus bus;
        const char* vendor;
        const char* product;
        const char* model;
        const char* bus_name;
        bool is_virtual;
    };
    // The rows fix how a model is put together: padding is trimmed, a vendor of "ATA" is dropped,
    // and a vendor that the product already starts with is not repeated. A disk counts as virtual
    // by its bus or, on an ordinary bus such as SCSI or SATA, by its strings. An unknown bus has
    // an empty name and is not virtual.
    const Case cases[] = {
        {storage::Bus::Sata, "ATA     ", "WDC WD5000AAKX-00ERMA0 ", "WDC WD5000AAKX-00ERMA0", "SATA", false},
        {storage::Bus::Usb, "SanDisk ", "Cruzer Blade", "SanDisk Cruzer Blade", "USB", false},
        {storage::Bus::Nvme, "", "Samsung SSD 970 EVO 500GB", "Samsung SSD 970 EVO 500GB", "NVMe", false},
        {storage::Bus::Scsi, "VMware", "VMware Virtual S", "VMware Virtual S", "SCSI", true},
        {storage::Bus::Sata, "ATA", "VBOX HARDDISK", "VBOX HARDDISK", "SATA", true},
        {storage::Bus::FileBackedVirtual, "Msft", "Virtual Disk", "Msft Virtual Disk", "File Backed Virtual", true},
        {storage::Bus::Virtual, "", "Some Disk", "Some Disk", "Virtual", true},
        {static_cast<storage::Bus>(99), "", "Odd Bus", "Odd Bus", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        Descriptor d(c.bus);
        d.text(kVendor, c.vendor).text(kProduct, c.product).text(kRevision, "1.0");
        auto device = storage::parse_device_descriptor(d.bytes.data(), d.bytes.size());
        ASSERT_TRUE(device);
        EXPECT_EQ(device->model(), c.model);
        EXPECT_STREQ(storage::bus_name(device->bus), c.bus_name);
        EXPECT_EQ(storage::is_virtual_disk(*device), c.is_virtual);
        EXPECT_EQ(device->revision, "1.0");
    }
}

// One bad string must not cost the others: the vendor and revision offsets are refused while the
// product between them is still read.
TEST(StorageDescriptor, BadOffsetsAndShortBuffersGiveNoStrings) {
    Descriptor d(storage::Bus::Sata);
    d.text(kProduct, "Disk");
    d.put(kVendor, 4);        // inside the fixed part
    d.put(kRevision, 5000);   // past the buffer
    auto device = storage::parse_device_descriptor(d.bytes.data(), d.bytes.size());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->vendor, "");
    EXPECT_EQ(device->product, "Disk");
    EXPECT_EQ(device->revision, "");

    // The product's terminator cut off.
    device = storage::parse_device_descriptor(d.bytes.data(), d.bytes.size() - 1);
    // The string at 36 now runs to the end of a 40-byte buffer, so it is dropped whole and not
    // returned unterminated.
    ASSERT_TRUE(device);
    EXPECT_EQ(device->product, "");

    // A size field smaller than what came back: the strings behind it are not read.
    Descriptor claimed(storage::Bus::Usb);
    claimed.text(kProduct, "Stick");
    // Has to follow text(), which rewrites the size field. The bus is still read, as it lies
    // within the 36 bytes.
    claimed.put(4, 36);
    device = storage::parse_device_descriptor(claimed.bytes.data(), claimed.bytes.size());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->product, "");
    EXPECT_EQ(device->bus, storage::Bus::Usb);

    // One byte short of the fixed part, so there is no descriptor at all.
    EXPECT_FALSE(storage::parse_device_descriptor(d.bytes.data(), 35));
}

// Matching ignores case and takes the class with or without the programming interface digits, so
// CC_060000 and CC_0601 both work. Fewer than four digits, or digits that are not hexadecimal,
// give nothing.
TEST(PciId, ClassCodeFromHardwareAndCompatibleIds) {
    using pci::class_code_of;
    auto host = class_code_of(std::string("PCI\\VEN_8086&DEV_29C0&CC_060000"));
    ASSERT_TRUE(host);
    EXPECT_TRUE(*host == pci::kHostBridge);
    auto isa = class_code_of(std::string("pci\\ven_8086&dev_2918&cc_0601"));
    ASSERT_TRUE(isa);
    EXPECT_TRUE(*isa == pci::kIsaBridge);
    EXPECT_FALSE(class_code_of(std::string("PCI\\VEN_8086&DEV_29C0&SUBSYS_02111028&REV_02")));
    EXPECT_FALSE(class_code_of(std::string("PCI\\VEN_8086&CC_06")));
    EXPECT_FALSE(class_code_of(std::string("PCI\\VEN_8086&CC_06ZZ")));
    EXPECT_FALSE(class_code_of(std::string("PCI\\VEN_8086&DEV_ACC_0600")));  // "CC_" inside another part

    // The first id has no class part, so the search has to go on to the later ones.
    std::vector<std::string> ids = {"PCI\\VEN_10DE&DEV_1C03", "PCI\\VEN_10DE&CC_030000", "PCI\\CC_0300"};
    auto display = class_code_of(ids);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->base, 0x03);
    EXPECT_EQ(display->sub, 0x00);
}

}  // namespace
}  // namespace kcreport
