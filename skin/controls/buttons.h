// Push buttons, check boxes and radio buttons of a skinned window: push
// buttons become owner-drawn and fade into their hover look; check boxes
// and radio buttons are painted whole by the skin on every paint.
#pragma once

#include "base/win_handles.h"
#include "skin/control_elements.h"
#include "skin/controls/child_windows.h"

#include <windows.h>

#include <cstddef>
#include <optional>

namespace skin {

// Which skinner takes a "Button" window of this style (its low four bits):
// push buttons (push 0, default push 1, user button 8), check boxes (check
// box 2, auto check box 3, push box 10) and radio buttons (auto radio 9);
// nothing for owner-drawn buttons, group boxes, three-state boxes and the
// plain radio button.
std::optional<ButtonKind> button_kind_of(LONG_PTR style);

// Installers over the direct children of `parent`, for the record `index`.
// Push buttons are made owner-drawn (their parent then asks for every
// paint); check boxes and radio buttons keep their style.
void skin_push_buttons(std::size_t index, const ChildWindows& children);
void skin_check_and_radio(std::size_t index, const ChildWindows& children);

// An owner-draw request that reached a skinned window or container (read
// from the message already): true when it was a skinned push button's and
// has been drawn.
bool draw_button_item(std::size_t index, const DRAWITEMSTRUCT& item);

// Drawing states, the bits of an owner-draw item state.
inline constexpr UINT kButtonPressed = 0x1;
inline constexpr UINT kButtonDisabled = 0x4;
inline constexpr UINT kButtonFocused = 0x10;
inline constexpr UINT kButtonHot = 0x40;

// The painters. Each composes the button over the skin behind it, mirrors
// it into its window's composite and shows it; a button that lies in no
// skinned window gets nothing drawn.
void paint_push_button(HWND button, HDC dc, UINT state, const RECT& rect);
// frame (animated only): the check-mark face of the click animation, 0 for
// the bare box. `target` is the window's DC unless given.
void paint_check_box(HWND button, UINT state, bool animated, int frame, HDC target = nullptr);
void paint_radio_button(HWND button, UINT state, HDC target = nullptr);
// The painter of the button's kind on its own DC, hot or not.
void repaint_button(HWND button, UINT state, bool hot);

// Hover fades: `source` blended onto the button in nine steps of 20 ms with
// a rising opacity, on the button's own timer. Every push-button paint stops
// all fades first, so at most one runs.
void start_fade(HWND button, int width, int height, win::BitmapDC source);
void stop_fades();

// Sees every frame of a check box's click animation once it is on the
// window (the animation blocks the thread, so nothing else can).
using CheckFrameObserver = void (*)(HWND button, int frame);
void observe_check_frames(CheckFrameObserver observer);

}  // namespace skin
