// The engine-wide table of canvas panels and the command interface through
// which the skin engine asks a panel for its size or has it redraw. Header
// only: the engine reaches the panels through the entries stored here and
// needs no link to the panel's code.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

namespace controls {

inline constexpr char kPropCanvasIndex[] = "Wxk_LBID";  // the panel's record index

// Codes of a panel's command entry.
enum CanvasCommand {
    kCommandSetDirty = 1,   // value 1: rebuild at the next paint
    kCommandIsDirty = 2,
    kCommandRefresh = 3,    // rebuild and repaint; answers 1
    kCommandSize = 5,       // height * 65536 + width at the last full redraw
    kCommandSetSize = 6,    // packed like command 5's answer
};

using CanvasCommandEntry = LRESULT(CALLBACK*)(HWND panel, UINT code, WPARAM value, LPARAM packed_size);
using CanvasHookEntry = void (*)(INT_PTR, INT_PTR);

struct CanvasRecord {
    HWND window = nullptr;  // null when free
    WNDPROC message_entry = nullptr;
    CanvasHookEntry hook_entry = nullptr;
    CanvasCommandEntry command_entry = nullptr;
    bool free = false;
};

// 1-based and dense; a freed record is reused by the next attach.
class CanvasRegistry {
public:
    std::size_t count() const { return records_.size(); }
    bool valid_index(std::size_t index) const { return index >= 1 && index <= records_.size(); }
    CanvasRecord& at(std::size_t index) { return records_[index - 1]; }

    // The first free record, else a new zeroed one at the end.
    std::size_t take() {
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (records_[i].free) return i + 1;
        records_.push_back(CanvasRecord());
        return records_.size();
    }
    void release(std::size_t index) {
        if (!valid_index(index)) return;
        records_[index - 1] = CanvasRecord();
        records_[index - 1].free = true;
    }
    // The record of the panel on `window`, checked to be that window's.
    CanvasRecord* record_of(HWND window) {
        if (!window) return nullptr;
        const auto index = reinterpret_cast<std::size_t>(::GetPropA(window, kPropCanvasIndex));
        if (!valid_index(index) || records_[index - 1].window != window) return nullptr;
        return &records_[index - 1];
    }

private:
    std::vector<CanvasRecord> records_;
};

inline CanvasRegistry& canvas_registry() {
    static CanvasRegistry registry;
    return registry;
}

// Runs a command on the panel attached to `window`; 0 when it is none.
inline LRESULT canvas_command(HWND window, UINT code, WPARAM value = 0, LPARAM packed_size = 0) {
    CanvasRecord* record = canvas_registry().record_of(window);
    if (!record || !record->command_entry) return 0;
    return record->command_entry(window, code, value, packed_size);
}

}  // namespace controls
