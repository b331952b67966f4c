/*
 * Looks up raw resources in the running executable by integer id and returns their bytes together
 * with a file name. blob() takes the name from name_of() and then follows the Win32 sequence of
 * find, load, lock and size. The bytes are not copied.
 */
#include "resources/blobs.h"

#include "resources/resource_ids.h"

#include <windows.h>

namespace resources {

namespace {

// Tries the fixed ids first, then the report tool's table, where the first matching entry wins. An
// id in neither gets an empty name, which does not stop blob() from loading it.
const char* name_of(int id) {
    switch (id) {
    case IDR_THEME_JPG: return "theme.jpg";
    case IDR_BANNER_PNG: return "banner.png";
    case IDR_CONTENT_JPG: return "content.jpg";
    case IDR_WAITING_GIF: return "waiting.gif";
    case IDR_RESULT_JPG: return "result.jpg";
    case IDR_MENU_SHOW_PNG: return "menu_show.png";
    case IDR_MENU_WEB_PNG: return "menu_web.png";
    case IDR_MENU_EXIT_PNG: return "menu_exit.png";
    case IDR_CHECKBOX_STRIP_PNG: return "checkbox_strip.png";
    case IDR_CAPTION_HELP_PNG: return "caption_help.png";
    case IDR_CAPTION_MENU_PNG: return "caption_menu.png";
    case IDR_CAPTION_MIN_PNG: return "caption_min.png";
    case IDR_CAPTION_MAX_PNG: return "caption_max.png";
    case IDR_CAPTION_RESTORE_PNG: return "caption_restore.png";
    case IDR_CAPTION_CLOSE_PNG: return "caption_close.png";
    case IDR_DIALOG_CLOSE_PNG: return "dialog_close.png";
    case IDR_ARROW_UP_PNG: return "arrow_up.png";
    case IDR_ARROW_DOWN_PNG: return "arrow_down.png";
    case IDR_ARROW_LEFT_PNG: return "arrow_left.png";
    case IDR_ARROW_RIGHT_PNG: return "arrow_right.png";
    case IDR_DROP_ARROW_PNG: return "drop_arrow.png";
    default: break;
    }
    for (std::size_t i = 0; i < kReportToolFileCount; ++i)
        if (kReportToolFiles[i].id == id) return kReportToolFiles[i].name;
    return "";
}

}  // namespace

ResourceBlob blob(int id) {
    ResourceBlob result;
    // Set before the lookup, so a missing resource still carries its name, without data or size.
    result.name = name_of(id);
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (!found) return result;
    HGLOBAL loaded = ::LoadResource(module, found);
    // The pointer refers to the module's mapped image: it stays valid while the program runs and
    // must not be freed.
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return result;
    result.data = static_cast<const std::uint8_t*>(bytes);
    result.size = ::SizeofResource(module, found);
    return result;
}

}  // namespace resources
