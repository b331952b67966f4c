// The OS facts against what the system itself says of its processor
// architecture, in whichever build (32- or 64-bit) runs the test.
#include <windows.h>

#include <gtest/gtest.h>

#include "tools/kcreport/collect/machine_facts.h"

namespace kcreport {
namespace {

TEST(OsFacts, BitnessIsTheSystemsNotTheProcesss) {
    SYSTEM_INFO native = {};
    ::GetNativeSystemInfo(&native);
    const bool system_is_64bit = native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                                 native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64 ||
                                 native.wProcessorArchitecture == 12;  // PROCESSOR_ARCHITECTURE_ARM64
    EXPECT_EQ(read_os_facts().is_64bit, system_is_64bit);
}

}  // namespace
}  // namespace kcreport
