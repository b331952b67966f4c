// The direct children of a window with their window classes, listed once.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace skin {

// A run of installers looks at the same children class by class; asking the
// system once per class is a server request each under Wine, so the run
// lists them once and each installer picks its classes from the list. An
// installer given a bare window lists its children itself (hence implicit).
class ChildWindows {
public:
    ChildWindows(HWND parent);  // NOLINT(google-explicit-constructor)

    HWND parent() const { return parent_; }
    // Those of a window class, compared without case, in z-order, as
    // FindWindowEx finds them. A child made after the listing is not in it.
    std::vector<HWND> of_class(const char* class_name) const;
    // Every child, in z-order.
    std::vector<HWND> all() const;

private:
    struct Child {
        HWND window;
        std::string class_name;
    };
    HWND parent_;
    std::vector<Child> children_;
};

}  // namespace skin
