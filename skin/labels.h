// Labels handed to the engine: it draws their text itself, transparently
// over the skinned background, in a chosen font, colour, alignment and
// optionally with a glow.
#pragma once

#include "base/types.h"
#include "skin/label_lines.h"

#include <windows.h>

#include <optional>

namespace skin {

// Values left empty keep the default (add_label) or the stored value
// (style_label). A glow colour of -1 means no glow.
struct LabelOptions {
    std::optional<Text> font;
    std::optional<int> font_size;   // points
    std::optional<int> font_style;  // 0 regular, 1 bold
    std::optional<COLORREF> text_colour;
    std::optional<int> glow_colour;
    std::optional<int> align;       // 0 near, 1 centre, 2 far
    std::optional<int> line_align;  // 0 top, 1 centre, 2 bottom
    std::optional<bool> wrap;
};

// 0 when the label lies in no skinned window. Adding a label twice keeps
// the first entry.
int add_label(HWND label, const LabelOptions& options = {});
// 0 when the control has no label entry.
int style_label(HWND label, const LabelOptions& options);
// While the label's text is `lines.source`, it is drawn as these lines, in
// the label's face and colour at `lines.font_size`; a line with a tip shows
// it while the pointer rests on it. No lines: back to setting the text.
// 0 when the control has no label entry.
int set_label_lines(HWND label, LabelLines lines);

}  // namespace skin
