/*
 * Checks how the registry numbers its window records and finds them again through properties
 * stored on the windows. Adding puts a record in the list, and renumbering then writes its
 * position, counted from 1, to the window and to what it owns; 0 means no record. Lookups read
 * that number back and accept it only if the record belongs to the window asked about. A fake
 * window system holds parents and properties in maps, so no real windows are needed.
 */
#include "skin/skin_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using skin::OwnedWindow;
using skin::WindowId;

// Windows as numbers with parents and properties.
class FakeWindows : public skin::WindowSystem {
public:
    // A missing property reads as 0, the same value the registry takes for no record, so no test
    // has to set up absent numbers.
    std::intptr_t property(WindowId window, const char* key) const override {
        auto found = properties.find({window, key});
        return found == properties.end() ? 0 : found->second;
    }
    void set_property(WindowId window, const char* key, std::intptr_t value) override {
        properties[{window, key}] = value;
        ++writes;
    }
    WindowId parent(WindowId window) const override {
        auto found = parents.find(window);
        return found == parents.end() ? 0 : found->second;
    }
    // Climbs until a window has no parent; a window without an entry is its own root. The loop
    // would not end on a cycle of parents.
    WindowId root_owner(WindowId window) const override {
        WindowId root = window;
        for (WindowId up = parent(root); up; up = parent(up)) root = up;
        return root;
    }

    std::map<std::pair<WindowId, std::string>, std::intptr_t> properties;
    std::map<WindowId, WindowId> parents;
    int writes = 0;
};

// The least a record needs here: window() names its window, and for_each_owned_window hands over
// the owned windows, each with the property key under which its number is stored.
struct Record {
    WindowId hwnd = 0;
    std::vector<OwnedWindow> controls;

    WindowId window() const { return hwnd; }
    template <class F>
    void for_each_owned_window(F&& visit) const {
        for (const OwnedWindow& owned : controls) visit(owned);
    }
};

class Registry : public ::testing::Test {
protected:
    // Window 100 with controls 101 (a button) and 102 (a toolbar);
    // window 200 with controls 201 and 202 (an auxiliary scroll bar of 201).
    void SetUp() override {
        // Window 300 hangs below control 201 and appears in no record's list. It is passed
        // separately as floating, and its owner can be found only by climbing 300, 201, 200.
        windows.parents = {{101, 100}, {102, 100}, {201, 200}, {202, 200}, {300, 201}};
        add({100, {{101, skin::kPropOwner}, {102, skin::kPropToolbarOwner}}});
        add({200, {{201, skin::kPropOwner}, {202, skin::kPropOwner}}});
    }
    std::size_t add(Record record) {
        // The registry's add() gets no window system and so cannot write properties. Until
        // renumber() has run, lookups would not find the new record.
        const std::size_t index = registry.add(std::move(record));
        registry.renumber(windows, floating);
        return index;
    }
    std::intptr_t prop(WindowId window, const char* key) const { return windows.property(window, key); }

    FakeWindows windows;
    skin::SkinRegistry<Record> registry;
    std::vector<WindowId> floating = {300};
};

TEST_F(Registry, RemovingTheFirstWindowRenumbersTheSecondAndEverythingItOwns) {
    EXPECT_EQ(prop(200, skin::kPropIndex), 2);
    EXPECT_EQ(prop(201, skin::kPropOwner), 2);
    EXPECT_EQ(prop(300, skin::kPropOwner), 2);  // floating window below control 201

    // Removal hands the record back and closes the gap, so the numbers on window 200, its controls
    // and the floating window must all drop from 2 to 1.
    auto removed = registry.remove(windows, 100, floating);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->hwnd, 100u);
    ASSERT_EQ(registry.count(), 1u);
    EXPECT_EQ(registry.at(1).hwnd, 200u);
    EXPECT_EQ(prop(200, skin::kPropIndex), 1);
    EXPECT_EQ(prop(201, skin::kPropOwner), 1);
    EXPECT_EQ(prop(202, skin::kPropOwner), 1);
    EXPECT_EQ(prop(300, skin::kPropOwner), 1);
    EXPECT_EQ(registry.record_of(windows, 200), 1u);
}

TEST_F(Registry, ToolbarsCarryTheirOwnerUnderTheirOwnKey) {
    EXPECT_EQ(prop(102, skin::kPropToolbarOwner), 1);
    EXPECT_EQ(prop(102, skin::kPropOwner), 0);
}

TEST_F(Registry, RemovingAWindowWithoutARecordOnlyRenumbers) {
    windows.properties[{200, skin::kPropIndex}] = 7;  // stale
    // Nothing is removed, yet the numbers are written afresh, which replaces the stale 7 with 2.
    EXPECT_FALSE(registry.remove(windows, 999, floating));
    EXPECT_EQ(registry.count(), 2u);
    EXPECT_EQ(prop(200, skin::kPropIndex), 2);
}

TEST_F(Registry, AWindowIsSkinnedOnce) {
    // A second record for window 100 is refused with 0, and the first keeps its two controls.
    // Window 0 is refused in the same way.
    EXPECT_EQ(registry.add({100, {}}), 0u);
    EXPECT_EQ(registry.count(), 2u);
    EXPECT_EQ(registry.at(1).controls.size(), 2u);
    EXPECT_EQ(registry.add({0, {}}), 0u);
    EXPECT_EQ(registry.count(), 2u);
}

TEST_F(Registry, ValidityTestNeedsTheRecordToBelongToTheWindow) {
    struct Case {
        WindowId window;
        std::intptr_t stored_index;
        std::size_t expected;
    };
    const Case cases[] = {
        {100, 1, 1}, {200, 2, 2},
        {101, 1, 0},   // a control's list position 1 is not record 1
        {201, 2, 0},   // nor is position 2 record 2
        {100, 2, 0},   // an index naming another window's record
        {100, 0, 0}, {100, 3, 0}, {100, -1, 0},
        {0, 1, 0},
    };
    // The number is planted directly, bypassing renumber(). With two records, 3 and -1 are out of
    // range, and 2 on window 100 is in range but names window 200's record.
    for (const Case& c : cases) {
        windows.properties[{c.window, skin::kPropIndex}] = c.stored_index;
        EXPECT_EQ(registry.record_of(windows, c.window), c.expected) << c.window << " with " << c.stored_index;
    }
}

TEST_F(Registry, OwnerLookupWalksUpToTheRootOwner) {
    EXPECT_EQ(registry.find_owner_record(windows, 100), 1u);
    EXPECT_EQ(registry.find_owner_record(windows, 101), 1u);
    EXPECT_EQ(registry.find_owner_record(windows, 300), 2u);  // grandchild
    windows.parents[501] = 500;                                 // a tree with no skinned window
    EXPECT_EQ(registry.find_owner_record(windows, 501), 0u);
    // Window 999 has no parent, so it is its own root, and it carries no number.
    EXPECT_EQ(registry.find_owner_record(windows, 999), 0u);
}

TEST(RegistryOwnerWalk, EndsOnACycleOfParents) {
    // A broken parent chain must not hang the walk.
    class Looping : public FakeWindows {
        // The inherited climb would run 1, 2, 1 without end on this map, so the root is given as 0
        // and the lookup has to cope with both that and the cycle.
        WindowId root_owner(WindowId) const override { return 0; }
    } windows;
    windows.parents = {{1, 2}, {2, 1}};
    skin::SkinRegistry<Record> registry;
    EXPECT_EQ(registry.find_owner_record(windows, 1), 0u);
}

TEST(CaptionHeight, NeverBelow25) {
    const std::pair<int, int> cases[] = {{-5, 25}, {0, 25}, {24, 25}, {25, 25}, {26, 26}, {110, 110}};
    // Values below 25, negative ones included, are raised to 25; from 25 upwards they are kept, as
    // 26 and 110 show.
    for (const auto& [requested, stored] : cases) EXPECT_EQ(skin::stored_caption_height(requested), stored);
}

}  // namespace
