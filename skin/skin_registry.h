// The process-wide table of skinned windows and the window-property links
// into it, as plain logic over a small window-system interface, so that
// lookups and renumbering are tested without real windows.
//
// Indexes are 1-based and dense: a window's record index is its position in
// the table and the value of its "Hw_lbID" property; its controls carry the
// same index in "Hw_FuID" (toolbars in "Kj_FuID"). Removing a record moves
// the later ones down, so every stored index is rewritten at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace skin {

// A window handle as a number (HWND in the program, plain ids in tests).
using WindowId = std::uintptr_t;

inline constexpr char kPropIndex[] = "Hw_lbID";          // window: record index; control: list position
inline constexpr char kPropOwner[] = "Hw_FuID";          // control, auxiliary or floating window: owner's index
inline constexpr char kPropPreviousProc[] = "Hw_hProc";  // the procedure below the engine's
inline constexpr char kPropToolbarIndex[] = "Kj_lbID";
inline constexpr char kPropToolbarOwner[] = "Kj_FuID";
inline constexpr char kPropToolbarPreviousProc[] = "Kj_hProc";

// What the registry needs of the window system.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    virtual std::intptr_t property(WindowId window, const char* key) const = 0;
    virtual void set_property(WindowId window, const char* key, std::intptr_t value) = 0;
    virtual WindowId parent(WindowId window) const = 0;
    virtual WindowId root_owner(WindowId window) const = 0;
};

// A window that belongs to a record and carries the record's index under
// `owner_key`: a skinned control, or an auxiliary window of one.
struct OwnedWindow {
    WindowId window = 0;
    const char* owner_key = kPropOwner;
};

// Record needs `WindowId window() const` and
// `template <class F> void for_each_owned_window(F&& visit) const`, calling
// visit(OwnedWindow) for every control and auxiliary window of its lists.
template <class Record>
class SkinRegistry {
public:
    std::size_t count() const { return records_.size(); }
    bool valid_index(std::size_t index) const { return index >= 1 && index <= records_.size(); }
    Record& at(std::size_t index) { return records_[index - 1]; }
    const Record& at(std::size_t index) const { return records_[index - 1]; }

    // Appends the record and returns its index; 0 for no window or when the
    // window already has one (a window is skinned once).
    std::size_t add(Record record) {
        if (!record.window() || find_window_record(record.window())) return 0;
        records_.push_back(std::move(record));
        return records_.size();
    }

    // Index of the record of exactly this window, 0 for none (linear scan).
    std::size_t find_window_record(WindowId window) const {
        if (!window) return 0;
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (records_[i].window() == window) return i + 1;
        return 0;
    }

    // The window's own record, else that of its nearest registered ancestor
    // up to and including its root owner; 0 for none.
    std::size_t find_owner_record(const WindowSystem& system, WindowId window) const {
        if (std::size_t own = find_window_record(window)) return own;
        const WindowId root = system.root_owner(window);
        // The walk is bounded: a window tree is never deeper than this.
        WindowId ancestor = system.parent(window);
        for (int depth = 0; ancestor && depth < kMaxDepth; ++depth, ancestor = system.parent(ancestor)) {
            if (std::size_t index = find_window_record(ancestor)) return index;
            if (ancestor == root) break;
        }
        return 0;
    }

    // The validity test of every entry point: the window's "Hw_lbID" names
    // a record, and that record is this window's. The second half matters:
    // a skinned control's "Hw_lbID" is a list position, not a record index.
    std::size_t record_of(const WindowSystem& system, WindowId window) const {
        if (!window) return 0;
        const std::intptr_t index = system.property(window, kPropIndex);
        if (index < 1 || static_cast<std::uintptr_t>(index) > records_.size()) return 0;
        return records_[static_cast<std::size_t>(index) - 1].window() == window ? static_cast<std::size_t>(index) : 0;
    }

    // Takes the window's record out of the table (the caller releases what
    // it holds) and rewrites every index; a window without a record only
    // renumbers.
    std::optional<Record> remove(WindowSystem& system, WindowId window, const std::vector<WindowId>& floating_windows) {
        std::optional<Record> removed;
        if (std::size_t index = find_window_record(window)) {
            removed.emplace(std::move(records_[index - 1]));
            records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(index - 1));
        }
        renumber(system, floating_windows);
        return removed;
    }

    // Rewrites "Hw_lbID" of every window, the owner index of everything its
    // record lists, and the owner index of every floating window.
    void renumber(WindowSystem& system, const std::vector<WindowId>& floating_windows) const {
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const auto index = static_cast<std::intptr_t>(i + 1);
            system.set_property(records_[i].window(), kPropIndex, index);
            records_[i].for_each_owned_window(
                [&](const OwnedWindow& owned) { system.set_property(owned.window, owned.owner_key, index); });
        }
        for (WindowId floating : floating_windows)
            system.set_property(floating, kPropOwner, static_cast<std::intptr_t>(find_owner_record(system, floating)));
    }

private:
    static constexpr int kMaxDepth = 256;
    std::vector<Record> records_;
};

// The caption height a record stores: never below 25.
inline int stored_caption_height(int requested) { return requested <= 24 ? 25 : requested; }

}  // namespace skin
