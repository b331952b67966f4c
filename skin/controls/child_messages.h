// What a skinned window or container does for its children: the colour
// answers that let them show the skin through, and the refreshes after
// their change, scroll and selection notifications.
#pragma once

#include <windows.h>

namespace skin {

// A structure a message points to, read without trusting the pointer: any
// process can send the message with any value.
template <class Record>
bool copy_message_struct(LPARAM lparam, Record& record) {
    SIZE_T read = 0;
    return lparam &&
           ::ReadProcessMemory(::GetCurrentProcess(), reinterpret_cast<const void*>(lparam), &record, sizeof record,
                               &read) &&
           read == sizeof record;
}

// A fresh pattern brush of the skin behind a child, kept in its "Kj_dxjb"
// (the one before it deleted).
HBRUSH control_background_brush(HWND control);
// The colour answers that make skinned children look transparent; -1 when
// the message is left to the previous procedure.
LRESULT on_control_colour(UINT message, WPARAM wparam, LPARAM lparam);
// WM_COMMAND from a child: refreshes edits, lists and combo boxes after
// their change and scroll notifications. The message still goes on.
void on_child_command(WPARAM wparam, LPARAM lparam);
// WM_NOTIFY from a child (the header read safely): tree expansions, tab
// selection changes, up-downs on tab controls. The message still goes on.
void on_child_notify(LPARAM lparam);
// WM_PARENTNOTIFY: a child going before its parent takes the brush it was
// last handed with it (plain statics have no procedure of ours to do it).
void on_parent_notify(HWND parent, WPARAM wparam, LPARAM lparam);
// Deletes the background brushes a parent handed to its direct children:
// plain statics have no procedure of the engine's that would.
void release_child_brushes(HWND parent);

}  // namespace skin
