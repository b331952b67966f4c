// The program's message box: the system's box, caught as it opens and
// dressed in the owner's skin (rounded body over the theme picture, glow
// title, one close button, the buttons in a band at the bottom right, a
// fade-in and a shadow).
#pragma once

#include "base/types.h"

#include <windows.h>

#include <vector>

namespace skin {

// What message_box returns: the system's answer minus one.
inline constexpr int kAnswerOk = IDOK - 1;
inline constexpr int kAnswerCancel = IDCANCEL - 1;
inline constexpr int kAnswerYes = IDYES - 1;
inline constexpr int kAnswerNo = IDNO - 1;

// Shows the box modally and returns the answer (kAnswer*), or -1 when the
// box could not be shown. Once the engine runs, the box of this call is
// skinned; other dialogs of the thread are left alone.
int message_box(HWND owner, const Text& text, const Text& caption, UINT style);

// Left edges, in client coordinates, of the box's buttons of the given
// widths, left to right: a row 5 pixels apart ending 12 pixels before the
// right edge of a client area `client_width` wide.
std::vector<int> dialog_button_xs(const std::vector<int>& widths, int client_width);

// The fade-in: the layered alpha of step 1..10 and the wait before it.
inline constexpr int kFadeInSteps = 10;
inline constexpr int kFadeInFinalAlpha = 240;
inline int fade_in_alpha(int step) { return 24 * step; }
inline int fade_in_wait_ms(int step) { return 50 - 5 * step; }
// Stretches every fade-in started from now on by a whole factor (1, the
// normal pace, unless changed); for checks that must see a fade still running.
void set_fade_in_pace(int factor);

}  // namespace skin
