// The summary's two labels in the result look, laid out so every entry
// shows (see summary_layout.h), measured in the labels' own font.
#pragma once

#include "base/types.h"

#include <windows.h>

namespace app {

// Sets the two label texts, with the layout that fits them: the font size
// both columns share and, when the summary needs it, labels grown into the
// free space below them in their parent. `points` is the labels' own size.
void show_summary_columns(HWND value_label, HWND caption_label, const Text& values, const Text& captions,
                          float points);

// Sets a single-line label's text at its size `points`, or smaller, down to
// `floor_points`, when the text would run past the label's right edge.
void show_in_one_line(HWND label, const Text& text, int points, int floor_points);

// Whether a single line of text fits the label's width at `points`.
bool fits_in_one_line(HWND label, const Text& text, int points);
// Sets a single-line label's text, centred in its height, with a tip shown
// while the pointer rests on it.
void show_line_with_tip(HWND label, const Text& text, const Text& tip, int points);

}  // namespace app
