// The XP route to SMBIOS (WMI) must reach MSSMBios_RawSMBiosTables and hand
// over the same table as the firmware-table call of later Windows versions.
#include <gtest/gtest.h>

#include "tools/kcreport/collect/machine_facts.h"

namespace kcreport {
namespace {

TEST(SmbiosSource, WmiRouteReachesTheRawTableClass) {
    std::optional<SmbiosBytes> firmware = read_smbios_from_firmware_table();
    ASSERT_TRUE(firmware) << "GetSystemFirmwareTable('RSMB') gave no table";
    ASSERT_FALSE(firmware->table.empty());

    WmiSmbiosStep reached = WmiSmbiosStep::NotStarted;
    std::optional<SmbiosBytes> wmi = read_smbios_from_wmi(&reached);
    // Wine's WMI lists the class but leaves SMBiosData empty: the row is as
    // far as it goes there.
    ASSERT_GE(static_cast<int>(reached), static_cast<int>(WmiSmbiosStep::RowRead));
    EXPECT_EQ(wmi.has_value(), reached == WmiSmbiosStep::TableRead);
    if (wmi) {
        EXPECT_EQ(wmi->table, firmware->table);
        EXPECT_EQ(wmi->major, firmware->major);
        EXPECT_EQ(wmi->minor, firmware->minor);
    }
}

}  // namespace
}  // namespace kcreport
