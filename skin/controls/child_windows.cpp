/*
 * Takes one snapshot of a window's direct children by walking the sibling chain, then answers
 * class and whole-list queries from that snapshot, so a stored handle can outlive its window.
 */
#include "skin/controls/child_windows.h"

namespace skin {

ChildWindows::ChildWindows(HWND parent) : parent_(parent) {
    if (!parent) return;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char class_name[256] = {};
        const int length = ::GetClassNameA(child, class_name, sizeof class_name);
        // When the class query fails the child is kept with an empty name, so all() still returns
        // it.
        children_.push_back(Child{child, std::string(class_name, length > 0 ? std::size_t(length) : 0)});
    }
}

std::vector<HWND> ChildWindows::of_class(const char* class_name) const {
    std::vector<HWND> found;
    for (const Child& child : children_)
        if (::lstrcmpiA(child.class_name.c_str(), class_name) == 0) found.push_back(child.window);
    return found;
}

std::vector<HWND> ChildWindows::all() const {
    std::vector<HWND> windows;
    windows.reserve(children_.size());
    for (const Child& child : children_) windows.push_back(child.window);
    return windows;
}

}  // namespace skin
