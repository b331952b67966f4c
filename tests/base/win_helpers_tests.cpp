// Run-time function lookup and the owners of registry keys and COM pointers.
#include "base/com_ref.h"
#include "base/dynamic_api.h"
#include "base/registry_key.h"

#include <gtest/gtest.h>

namespace {

using TickCountFn = DWORD(WINAPI*)();

TEST(DynamicApi, FindsExportsOfLoadedModulesAndNothingElse) {
    const auto tick_count = win::loaded_module_function<TickCountFn>("kernel32.dll", "GetTickCount");
    ASSERT_NE(tick_count, nullptr);
    // Both sides become void* because the typed pointer and FARPROC are different function pointer
    // types.
    EXPECT_EQ(reinterpret_cast<void*>(tick_count),
              reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetTickCount")));
    EXPECT_EQ(win::loaded_module_function<TickCountFn>("kernel32.dll", "NoSuchExportAnywhere"), nullptr);
    // Not loaded into this process: looked up, never loaded.
    EXPECT_EQ(win::loaded_module_function<TickCountFn>("hw_no_such_module.dll", "GetTickCount"), nullptr);
    EXPECT_EQ(::GetModuleHandleA("hw_no_such_module.dll"), nullptr);
    EXPECT_EQ(win::module_function<TickCountFn>(nullptr, "GetTickCount"), nullptr);
}

TEST(RegistryKey, ClosesTheKeyItOwns) {
    HKEY raw = nullptr;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &raw), ERROR_SUCCESS);
    DWORD subkeys = 0;
    {
        // The owner takes over the handle, while raw keeps its value so that the test can try it
        // again after the scope ends.
        win::unique_hkey key(raw);
        EXPECT_EQ(::RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
    }
    // The same call that succeeded inside the scope now fails on the handle, which shows that the
    // destructor closed it. Opening another key in between could reuse the value and spoil this
    // check.
    EXPECT_EQ(::RegQueryInfoKeyA(raw, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
}

// Stands in for a COM object: Release only counts calls and frees nothing, so the object can live
// on the stack and be read after its owner is gone.
struct CountedInterface {
    int releases = 0;
    unsigned long Release() { return static_cast<unsigned long>(++releases); }
};

TEST(ComRef, ReleasesWhatItWasHandedOnceAndNothingWhenEmpty) {
    CountedInterface object;
    {
        win::ComRef<CountedInterface> empty;
        EXPECT_FALSE(empty);
    }
    {
        win::ComRef<CountedInterface> ref;
        *ref.out() = &object;
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref.get(), &object);
        // Storing through out() hands over the reference already held; the single release comes
        // when ref leaves the scope.
        EXPECT_EQ(object.releases, 0);
    }
    EXPECT_EQ(object.releases, 1);
}

}  // namespace
