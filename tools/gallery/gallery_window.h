// The control gallery: one skinned window holding every kind of standard
// control the skin engine dresses, so their looks can be seen, tested and
// measured side by side. Not part of the shipped program.
#pragma once

#include "base/win_handles.h"
#include "tools/gallery/gallery_ids.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace gallery {

struct GalleryOptions {
    int x = kGalleryX, y = kGalleryY;
    int page = 1;             // tab page shown first, 1 or 2
    int control_alpha = 150;  // the engine's control opacity: set, so controls draw translucent
    int control_option = 0;
    bool quit_on_destroy = false;  // the window ends the thread's message loop when it goes
    bool plain = false;  // no skin at all: the same window and controls as the system draws them
};

// What the controls borrow and must outlive them: the one font they all
// use, the toolbar's icons and the rich edit's library.
struct GalleryObjects {
    win::unique_hfont font;
    win::unique_himagelist toolbar_icons;
    win::unique_hmodule rich_edit_library;
};
GalleryObjects make_gallery_objects();

// Registers the common control classes and the gallery's window class; true
// when the class is there (also when it was already).
bool register_gallery_class(HINSTANCE instance);

// The gallery window with all its controls, not skinned and not shown;
// nullptr when it cannot be made.
HWND create_gallery_window(HINSTANCE instance, const GalleryOptions& options = {});
// The engine's theme and control options as the gallery sets them.
void set_gallery_look(const GalleryOptions& options = {});
// Sets the gallery's look and skins the window with its group box and tab
// control; the record's index, 0 when it fails. The engine must have been
// started.
std::size_t skin_gallery(HWND gallery, const GalleryOptions& options = {});
// Both: a skinned gallery, not shown yet; with `plain` set the same window
// without the skin (no theme, no skinning pass, no installers), which needs
// no engine.
HWND create_gallery(HINSTANCE instance, const GalleryOptions& options = {});
// True for a gallery made plain.
bool is_plain(HWND gallery);

// Shows a tab page (1 or 2) with its controls and hides the other's, as a
// click on its tab does.
void show_page(HWND gallery, int page);
int shown_page(HWND gallery);
// The gallery's controls on a page.
std::vector<HWND> page_controls(HWND gallery, int page);

// One kind of control, made alone on a window (for cycles of make, skin,
// paint and destroy). Containers are skinned with skin_container after the
// window's installers have run.
struct ControlKind {
    const char* name;
    HWND (*make)(HWND parent, const GalleryObjects& objects);
    bool container;
};
const std::vector<ControlKind>& control_kinds();

}  // namespace gallery
