// Subclassing: putting a procedure of ours in front of a window's own. Every
// procedure the program installs goes through here, because the engine and
// the controls stack several procedures on one window, and a procedure that
// puts "its" previous procedure back while another one sits above it cuts
// that one out of the chain.
//
// A subclassing is named by its handler, an ordinary window procedure. The
// procedure actually put on the window is a thunk of the window's own that
// brings each message, with the subclassing's link, to the handler (where no
// executable memory can be had, subclass_proc<handler>, which looks the link
// up in the window's property). The handler passes on what it does not fully
// handle with call_previous. It never sees WM_NCDESTROY: there the
// subclassing ends by itself (see release below) and the message goes on.
#pragma once

#include <windows.h>

namespace win {

// Called once when a subclassing ends (final destroy, or remove_subclass):
// frees the state and whatever else the procedure keeps on the window.
using SubclassRelease = void (*)(HWND window, void* state);

namespace detail {
bool install_subclass(HWND window, WNDPROC installed, WNDPROC handler, const char* previous_property, void* state,
                      SubclassRelease release);
LRESULT dispatch_subclass(HWND window, WNDPROC handler, UINT message, WPARAM wparam, LPARAM lparam);
}  // namespace detail

// The procedure for `Handler` that finds its link by the window's property:
// put on the window where no thunk can be made, and callable directly.
template <WNDPROC Handler>
LRESULT CALLBACK subclass_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return detail::dispatch_subclass(window, Handler, message, wparam, lparam);
}

// Puts Handler in front of the window's procedure. The previous procedure is
// kept in the property `previous_property` ("Hw_hProc" for the engine), where
// other parts may read it. Refused (false, nothing changed) when Handler is
// already on the window, or when `previous_property` is already in use: a
// second procedure keeping its predecessor there would overwrite the first
// one's and leave that one calling itself.
template <WNDPROC Handler>
bool install_subclass(HWND window, const char* previous_property, void* state = nullptr,
                      SubclassRelease release = nullptr) {
    return detail::install_subclass(window, &subclass_proc<Handler>, Handler, previous_property, state, release);
}

// Passes a message on to the procedure that `handler` replaced, with the
// message's own arguments.
LRESULT call_previous(HWND window, WNDPROC handler, UINT message, WPARAM wparam, LPARAM lparam);

// The state given at installation; nullptr once the subclassing has ended.
void* subclass_state(HWND window, WNDPROC handler);

// Ends a subclassing while the window lives and releases it at once. When
// the handler's procedure is still the window's, the previous one is put
// back. When another procedure has been put in front of it since, that one
// still calls down to it, so it stays in the chain passing every message on
// (the handler no longer sees any) until it is on top again or the window
// goes. False when the handler is not installed on the window.
bool remove_subclass(HWND window, WNDPROC handler);

}  // namespace win
