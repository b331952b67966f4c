/*
 * Subclasses a window's push buttons, check boxes and radio buttons and paints them over the skin
 * behind them. The two skinning functions store an element per control and install button_proc,
 * which keeps the focus and press flags and turns messages into repaints. Push buttons become
 * owner-drawn, so their paints come through draw_button_item or straight from repaint_button. A
 * painter composes the background, replays a remembered picture or draws a new one, then shows it.
 * Fades and click animations run on window timers and keep their progress in the element.
 * Composing or calling the previous procedure can send messages, so code that needs the element
 * afterwards looks it up again.
 */
#include "skin/controls/buttons.h"

#include "base/ui_scale.h"
#include "gfx/graphics.h"
#include "skin/background.h"
#include "skin/controls/control_common.h"
#include "skin/controls/strokes.h"
#include "skin/paint.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace skin {

namespace {

using strokes::colour;

// Set to 1 on check boxes when they are skinned; on_left_down plays the click animation while it
// is not 0 and shows the plain pressed look otherwise.
const char kPropAnimateClicks[] = "Xzk_dhxg";
const COLORREF kDisabledText = 0x606060;
const COLORREF kFocusGlow = 0xDDCA22;
// A fade starts at step 1 and each tick raises the step before blending, so the opacities run 50,
// 75 and so on up to 250: nine ticks of 20 ms, about 180 ms in all.
const UINT kFadeInterval = 20;
const int kFadeLastStep = 10;
const int kFadeAlphaStep = 25;

// Faces of the check-box strip: the big mark, the hot box, the mark, the
// small mark, the normal box and the disabled box.
const int kFaceHotBox = 2;
// These numbers go to display_check_face as they are. A mark face of 0 means that no mark is
// drawn, and the big mark, 1, is written as a plain number in play_check_animation.
const int kFaceMark = 3;
const int kFaceSmallMark = 4;
const int kFaceBox = 5;
const int kFaceDisabledBox = 6;

// Declared ahead because the message handlers above its definition pass it to call_previous.
LRESULT CALLBACK button_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Null when the window has no element. The pointer leads into the record's own list, so it should
// not be held across a call that may send messages; copy what is needed first or ask again.
ButtonSkin* button_of(HWND window, std::size_t* record = nullptr) {
    return element_of(window, &WindowSkinRecord::buttons, record);
}

// Asks the control itself, so the answer is the mark as it stands now and not a stored copy. The
// indeterminate state of a three-state box counts as unchecked.
bool is_checked(HWND button) { return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The state a button rests in between mouse events.
UINT resting_state(HWND window, const ButtonSkin& element) {
    // Holds just the focus and disabled bits. Callers add the hot or pressed bit themselves, so a
    // repaint with this value alone takes those looks away.
    UINT state = element.focused ? kButtonFocused : 0;
    if (!::IsWindowEnabled(window)) state |= kButtonDisabled;
    return state;
}

COLORREF text_colour(HWND window) { return COLORREF(property_value(window, kPropTextColour)); }

// ---------------------------------------------------------------- fades

const UINT_PTR kHoverFadeTimer = 0x4B44;  // a button sets no timers of its own

void stop_fade(ButtonSkin& element) {
    // Step 0 means that no fade runs, which makes this harmless to call for every button, as
    // stop_fades does.
    if (!element.fade.step) return;
    ::KillTimer(element.hwnd, kHoverFadeTimer);
    // The fresh value releases the window DC and the hot picture the fade held, and puts the step
    // back to 0.
    element.fade = ButtonFade();
}

// Blends the hot picture once more onto what the window already shows. The blends add up: after
// opacities of 50 and 75 out of 255 the picture covers about 43% (1 - 0.80 * 0.71), so the look
// closes in on it faster than the single steps suggest.
void show_next_fade_step(HWND window) {
    ButtonSkin* element = button_of(window);
    if (!element || !element->fade.step) {
        ::KillTimer(window, kHoverFadeTimer);  // a tick queued before its fade was stopped
        return;
    }
    // The reference is used up to the last blend; stop_fade below empties the very object it
    // refers to.
    ButtonFade& fade = element->fade;
    ++fade.step;
    // The last field is 0, so the picture's own alpha channel is ignored and the constant opacity
    // alone decides the blend.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, BYTE(std::min(255, kFadeAlphaStep * fade.step)), 0};
    ::GdiAlphaBlend(fade.target->get(), 0, 0, fade.width, fade.height, fade.source.get(), 0, 0, fade.width,
                    fade.height, blend);
    // The last blend, at 250 of 255 over all the earlier ones, leaves practically the full hot
    // picture on screen, so no closing copy is made.
    if (fade.step >= kFadeLastStep) stop_fade(*element);
}

// ------------------------------------------------------- check-box faces

CheckFrameObserver g_check_frame_observer = nullptr;

// The check mark grows or shrinks in four frames after the press, one per
// timer tick so the press returns at once; the state read is the one
// before the click takes effect. While it runs, every paint of the box shows
// the frame on screen (the click's own repaints included).
const UINT_PTR kClickAnimationTimer = 0x4B43;  // a button sets no timers of its own

// Shows one frame and sets the timer for the next. The first call comes straight from
// play_check_animation, the other three from WM_TIMER.
void show_next_click_frame(HWND window) {
    ButtonSkin* element = button_of(window);
    if (!element || !element->click.running) return;
    const std::size_t index = std::size_t(element->click.shown);
    const int frame = element->click.frames[index];
    // Counted before painting: a repaint that arrives while this frame is being drawn takes
    // frames[shown - 1] and so shows the same frame.
    element->click.shown = int(index) + 1;
    paint_check_box(window, 0, true, frame);
    if (g_check_frame_observer) g_check_frame_observer(window, frame);
    // Painting and the observer may both have sent messages, so the old pointer is not used again.
    element = button_of(window);
    if (!element) return;
    // Four frames have three waits, and this test keeps the index into the waits at 2 or below.
    // Setting the timer again under the same id replaces its interval, which is how each wait gets
    // its own length.
    if (index + 1 < element->click.frames.size()) {
        ::SetTimer(window, kClickAnimationTimer, element->click.waits[index], nullptr);
        return;
    }
    ::KillTimer(window, kClickAnimationTimer);
    // Must come before the repaint below: while the animation counts as running, paint_check_box
    // would replace the resting look with the last frame.
    element->click = ClickAnimation();
    // The click has taken effect by now unless the button is still held:
    // the box rests as the click left it.
    if (!element->pressed) repaint_button(window, resting_state(window, *element), false);
}

// Expects a check box whose click has not yet changed its mark. The first frame is painted before
// this returns; the rest follow by timer.
void play_check_animation(HWND window, ButtonSkin& element) {
    const bool checked = is_checked(window);
    // From checked the frames are 1, 3, 4, 0: big mark, mark, small mark, bare box. From unchecked
    // they are 4, 3, 1, 3: the mark grows past its size and settles back. The last frame equals
    // the look the finished click leaves, so the change to the resting picture does not jump.
    element.click.frames = {checked ? 1 : kFaceSmallMark, kFaceMark, checked ? kFaceSmallMark : 1,
                            checked ? 0 : kFaceMark};
    // Milliseconds after the first, second and third frame; the last frame is up after 125 ms when
    // the mark goes and after 135 ms when it comes.
    element.click.waits = {50, 45, checked ? 30u : 40u};
    element.click.shown = 0;
    element.click.running = true;
    show_next_click_frame(window);
}

// ------------------------------------------------------------- painting

// A button's own outline object, else its window's, else none.
std::shared_ptr<gfx::NineGridImage> shape_of(const ButtonSkin& element, std::size_t record) {
    // An object that has not loaded is passed over like a missing one. The shared pointer handed
    // back keeps the image alive through the paint even if the element or record drops it
    // meanwhile.
    if (element.shape && element.shape->is_loaded()) return element.shape;
    const WindowSkinRecord& owner = record_at(record);
    if (owner.has_extra_object && owner.extra_object && owner.extra_object->is_loaded()) return owner.extra_object;
    return nullptr;
}

// Centres the text vertically in the layout and aligns it horizontally as asked. With show_prefix
// an ampersand underlines the letter after it; without it the ampersand is drawn as a character.
// When the font, brush or format cannot be had, no text is drawn and the rest of the picture
// stands.
void draw_caption(gfx::Graphics& graphics, const Text& text, const FontInfo& font, gfx::ARGB argb,
                  const gfx::RectF& layout, int flags, Gdiplus::StringAlignment align, bool show_prefix) {
    if (text.empty()) return;
    const gfx::Font* face = pixel_font(font, graphics);
    gfx::SolidBrush brush;
    gfx::StringFormat format;
    if (!face || !brush.create(argb) || !format.create(flags)) return;
    format.set_align(align);
    format.set_line_align(Gdiplus::StringAlignmentCenter);
    if (show_prefix) format.set_hotkey_prefix(Gdiplus::HotkeyPrefixShow);
    graphics.draw_string(text, *face, brush, layout, &format);
}

// Copies the button's last picture into `image` when it was drawn over the
// same background from the same inputs. The element is looked up again:
// composing the background may have sent messages.
bool remembered_picture(HWND button, const win::BitmapDC& image, PaintInputs inputs) {
    ButtonSkin* element = button_of(button);
    // With the element gone the answer is false: the caller then draws the picture afresh, and
    // keep_picture finds nowhere to store it.
    return element && element->memo.replay(image, std::move(inputs));
}

void keep_picture(HWND button, const win::BitmapDC& image) {
    if (ButtonSkin* element = button_of(button)) element->memo.keep(image);
}

// Where a painted check box or radio button goes: `target`, else the
// window's own DC.
void show(HWND window, HDC image, HDC target, int width, int height) {
    if (target) {
        strokes::finish(window, image, target, width, height, false);
        return;
    }
    // Repaints made outside WM_PAINT bring no target, so a DC of the window is opened just for
    // this copy.
    win::WindowDC dc(window);
    strokes::finish(window, image, dc.get(), width, height, false);
}

// ------------------------------------------------------- the procedure

LRESULT on_mouse_move(HWND window, std::size_t record, ButtonSkin& element, WPARAM wparam, LPARAM lparam) {
    // WM_MOUSELEAVE comes only to a window that has asked for tracking, and its handler is what
    // takes the hot look away again.
    track_mouse(window);
    const int position = int(property_value(window, kPropIndex));
    const UINT state = resting_state(window, element);
    WindowSkinRecord& owner = record_at(record);
    owner.pointer_control = position;
    // Repaints on entering, not on every move: each hot repaint of a push button starts its fade
    // over, so a moving pointer would keep it from finishing. The kind is compared too because a
    // position number alone does not tell a button from another kind of control; buttons use kind
    // 0.
    if (owner.hot_control != position || owner.hot_kind != 0) {
        repaint_button(window, state, true);
        // The record is fetched again because the repaint may have sent messages.
        WindowSkinRecord& after = record_at(record);
        after.hot_control = after.pointer_control;
        after.hot_kind = 0;
    }
    return win::call_previous(window, button_proc, WM_MOUSEMOVE, wparam, lparam);
}

LRESULT on_left_down(HWND window, ButtonSkin& element, WPARAM wparam, LPARAM lparam) {
    // Set before the previous procedure runs, so that messages it sends while handling the press
    // already find the button held, as the BM_SETSTATE case requires.
    element.pressed = true;
    // Copied now, since the element may be gone once the previous procedure returns.
    const ButtonKind kind = element.kind;
    const LRESULT result = win::call_previous(window, button_proc, WM_LBUTTONDOWN, wparam, lparam);
    ButtonSkin* after = button_of(window);
    // A push button is owner-drawn, so its pressed look comes through the parent and needs no
    // repaint here.
    if (!after || kind == ButtonKind::push) return result;
    if (kind == ButtonKind::check && property_value(window, kPropAnimateClicks))
        play_check_animation(window, *after);
    else
        repaint_button(window, resting_state(window, *after) | kButtonPressed, true);
    return result;
}

// Cases that end in break go on to the previous procedure at the bottom, after the element has
// been updated; cases that return have either called it themselves or keep the message from it.
LRESULT CALLBACK button_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    std::size_t record = 0;
    ButtonSkin* element = button_of(window, &record);
    if (!element) {
        // The button's record went while its click animation or fade ran.
        if (message == WM_TIMER && (wparam == kClickAnimationTimer || wparam == kHoverFadeTimer)) {
            ::KillTimer(window, UINT_PTR(wparam));
            return 0;
        }
        return win::call_previous(window, button_proc, message, wparam, lparam);
    }
    const bool marked = element->kind != ButtonKind::push;  // check boxes and radio buttons
    switch (message) {
    // The picture contains the skin behind the button, which is a different piece at the new
    // place, so the old pixels cannot simply move along.
    case WM_MOVE:
        ::InvalidateRect(window, nullptr, TRUE);
        break;
    case WM_SETFOCUS:
        // Set before the message is passed on, so a paint it brings about already shows the focus.
        element->focused = true;
        break;
    case WM_KILLFOCUS: {
        element->focused = false;
        // For check boxes and radio buttons the previous procedure goes first, and the skin's
        // picture then covers whatever it drew by itself.
        if (!marked) break;
        const LRESULT result = win::call_previous(window, button_proc, message, wparam, lparam);
        if (ButtonSkin* after = button_of(window)) repaint_button(window, resting_state(window, *after), false);
        return result;
    }
    case WM_SETTEXT:
        // The painters draw this stored caption and do not ask the window for its text, so it has
        // to follow every change.
        element->text = gbk::from_wide(reinterpret_cast<const wchar_t*>(lparam));
        break;
    case WM_PAINT: {
        // The previous procedure answers the paint of an owner-drawn button by sending the parent
        // WM_DRAWITEM, which leads to draw_button_item.
        if (!marked) break;
        const UINT state = resting_state(window, *element);
        // Opened before the painters run, so the update region is validated even when one of them
        // returns early; otherwise WM_PAINT would keep coming.
        win::PaintDC paint(window);
        if (element->kind == ButtonKind::check)
            paint_check_box(window, state, false, 0, paint.get());
        else
            paint_radio_button(window, state, paint.get());
        return 0;
    }
    // The second press of a quick pair arrives as this message and stops here: the pressed flag
    // stays false and the previous procedure does not see it.
    case WM_LBUTTONDBLCLK:
        return 0;
    case WM_ERASEBKGND: {
        // Nothing is filled here. The painters copy a complete picture with the background already
        // in it, so erasing first would just flicker.
        HDC dc = reinterpret_cast<HDC>(wparam);
        ::SetBkMode(dc, TRANSPARENT);
        return LRESULT(::SetTextColor(dc, text_colour(window)));
    }
    // Ends the message here, so no standard border is drawn around the button.
    case WM_NCPAINT:
        return 1;
    case WM_WINDOWPOSCHANGING:
        // Comes before the change takes effect, and also for changes of size, order or visibility.
        // It marks the container to take a fresh background at its next paint.
        mark_parent_moved(window);
        break;
    case BM_SETCHECK:
    case WM_KEYDOWN: {
        // The previous procedure runs before the repaint so that the painter's is_checked reads
        // the new mark. Keys other than space are passed on without a repaint.
        if (!marked || (message == WM_KEYDOWN && wparam != VK_SPACE)) break;
        const LRESULT result = win::call_previous(window, button_proc, message, wparam, lparam);
        if (ButtonSkin* after = button_of(window)) repaint_button(window, resting_state(window, *after), false);
        return result;
    }
    case BM_SETSTYLE:
        // Dialogs move the default-button look with BM_SETSTYLE; a skinned
        // push button stays owner-drawn whatever type it is given.
        if (!marked) wparam = (wparam & ~WPARAM(BS_TYPEMASK)) | BS_OWNERDRAW;
        break;
    case BM_SETSTATE:
        // The release highlight is ignored while the mouse button is down:
        // the pressed look stays until the button comes up.
        if (wparam == 0 && element->pressed) return 0;
        break;
    case WM_MOUSEMOVE:
        return on_mouse_move(window, record, *element, wparam, lparam);
    case WM_MOUSELEAVE: {
        // The repaint below carries no hot bit. For a push button it also ends a running fade,
        // whose next tick would otherwise blend the hot picture over the resting one.
        record_at(record).hot_control = 0;
        repaint_button(window, resting_state(window, *element), false);
        break;
    }
    case WM_LBUTTONDOWN:
        return on_left_down(window, *element, wparam, lparam);
    case WM_LBUTTONUP:
        // Cleared before the message is passed on: the previous procedure drops the highlight with
        // BM_SETSTATE 0, which the case above swallows while this flag is set.
        element->pressed = false;
        // Forgetting the hot control makes the next mouse move over the button count as entering
        // it, which brings the hot look back.
        record_at(record).hot_control = 0;
        break;
    case WM_TIMER:
        // Both timers belong to this code, so their ticks are not passed on.
        if (wparam == kHoverFadeTimer) {
            show_next_fade_step(window);
            return 0;
        }
        if (wparam != kClickAnimationTimer) break;
        show_next_click_frame(window);
        return 0;
    case WM_DESTROY:
        // Done while the window still exists, so that the timers can be killed and the fade's
        // window DC released.
        if (element->click.running) ::KillTimer(window, kClickAnimationTimer);
        stop_fade(*element);
        break;
    default:
        break;
    }
    return win::call_previous(window, button_proc, message, wparam, lparam);
}

// Reads the caption and font once, at skinning time; WM_SETTEXT keeps the caption current from
// then on.
ButtonSkin new_element(HWND child, ButtonKind kind) {
    ButtonSkin element;
    element.hwnd = child;
    element.kind = kind;
    element.text = window_text(child);
    element.font = read_font_info(child);
    return element;
}

}  // namespace

// Sorts by the low four bits of the style. Group boxes, plain (not automatic) radio buttons and
// three-state boxes yield nothing and keep their standard look.
std::optional<ButtonKind> button_kind_of(LONG_PTR style) {
    const LONG_PTR type = style & 0xF;
    // Has to come first: owner-draw is 11 (binary 1011), which the check-box test below would
    // accept.
    if (type == BS_OWNERDRAW) return std::nullopt;
    const bool bit1 = type & 0x1, bit2 = type & 0x2, bit4 = type & 0x4, bit8 = type & 0x8;
    // Matches 2 and 3, the plain and automatic check boxes, as well as 10.
    if (bit2 && !bit4) return ButtonKind::check;
    // Matches 9 alone, the automatic radio button.
    if (bit1 && bit8 && !bit2 && !bit4) return ButtonKind::radio;
    // Matches 0, 1 and 8: the ordinary, default and user button types.
    if (!bit2 && !bit4 && !(bit1 && bit8)) return ButtonKind::push;
    return std::nullopt;
}

void skin_push_buttons(std::size_t index, const ChildWindows& children) {
    if (!engine().skin_push_buttons || !engine().registry.valid_index(index)) return;
    for (HWND child : children.of_class("Button")) {
        const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
        // A button already skinned is owner-drawn and yields no kind, so a second pass skips it.
        // The types let through, 0, 1 and 8, all become exactly 11 when the owner-draw bits are
        // added below, so the old type needs no masking out.
        if (button_kind_of(style) != ButtonKind::push) continue;
        // When the element cannot be added the button keeps its style; made owner-drawn without an
        // element it would be left unpainted by draw_button_item.
        if (!add_element<button_proc, ButtonSkin, &WindowSkinRecord::buttons>(index,
                                                                               new_element(child, ButtonKind::push)))
            continue;
        // paint_push_button reads this property for its disabled caption, so the colour can be
        // changed per button; radio buttons use the constant directly.
        set_property(child, kPropDisabledTextColour, INT_PTR(kDisabledText));
        // Owner-drawn from here on: the parent is asked for every paint.
        ::SetWindowLongPtrW(child, GWL_STYLE, style | BS_OWNERDRAW);
    }
}

void skin_check_and_radio(std::size_t index, const ChildWindows& children) {
    // The same engine switch governs push buttons, check boxes and radio buttons.
    if (!engine().skin_push_buttons || !engine().registry.valid_index(index)) return;
    for (HWND child : children.of_class("Button")) {
        const std::optional<ButtonKind> kind = button_kind_of(::GetWindowLongPtrW(child, GWL_STYLE));
        // An empty kind equals neither value and is skipped as well, so the dereference below is
        // valid.
        if (kind != ButtonKind::check && kind != ButtonKind::radio) continue;
        ButtonSkin element = new_element(child, *kind);
        element.checked_at_install = is_checked(child);
        element.owner_window = children.parent();
        // The style is left alone here: button_proc answers WM_PAINT for these two kinds itself,
        // without the parent.
        if (!add_element<button_proc, ButtonSkin, &WindowSkinRecord::buttons>(index, std::move(element))) continue;
        set_property(child, kPropDisabledTextColour, INT_PTR(kDisabledText));
        if (kind == ButtonKind::check) set_property(child, kPropAnimateClicks, 1);
    }
}

// Handles the parent's WM_DRAWITEM. False means the item is no skinned push button and nothing was
// drawn, so the caller can treat it otherwise.
bool draw_button_item(std::size_t, const DRAWITEMSTRUCT& item) {
    const PaintScope scope;
    if (item.CtlType != ODT_BUTTON) return false;
    const ButtonSkin* element = button_of(item.hwndItem);
    if (!element || element->kind != ButtonKind::push) return false;
    // The item state goes through unchanged, so the painter's state bits must keep the values of
    // the matching ODS_ flags.
    paint_push_button(item.hwndItem, item.hDC, item.itemState, item.rcItem);
    return true;
}

// Shows a new state at once, without waiting for WM_PAINT. A window without an element is left as
// it is.
void repaint_button(HWND button, UINT state, bool hot) {
    const PaintScope scope;
    const ButtonSkin* element = button_of(button);
    if (!element) return;
    if (hot) state |= kButtonHot;
    switch (element->kind) {
    case ButtonKind::push: {
        RECT client;
        ::GetClientRect(button, &client);
        win::WindowDC dc(button);
        paint_push_button(button, dc.get(), state, client);
        break;
    }
    case ButtonKind::radio: paint_radio_button(button, state); break;
    case ButtonKind::check: paint_check_box(button, state, false, 0); break;
    }
}

void paint_push_button(HWND button, HDC dc, UINT state, const RECT& rect) {
    const PaintScope scope;
    std::size_t record = 0;
    const ButtonSkin* element = button_of(button, &record);
    if (!element) return;
    // Everything needed from the element is copied before the background is composed, because that
    // may send messages and leave the pointer stale.
    const Text caption = element->text;
    const FontInfo font = element->font;
    const bool text_caption = element->image_index < 0;
    const std::shared_ptr<gfx::NineGridImage> shape = shape_of(*element, record);
    const float x = float(rect.left), y = float(rect.top);
    const float w = float(rect.right - rect.left), h = float(rect.bottom - rect.top);
    win::BitmapDC image = compose_background(button, rect);
    if (!image) return;
    const COLORREF accent = engine().theme.accent_colour;
    const COLORREF text = (state & kButtonDisabled) ? COLORREF(property_value(button, kPropDisabledTextColour))
                                                    : text_colour(button);
    // Each value the drawing below depends on must be listed here; one left out would let an
    // outdated picture be replayed after it changed.
    PaintInputs inputs;
    inputs.add(state).add(rect).add(accent).add(text).add(text_caption).add(caption).add(font.face).add(font.size)
        .add(font.style).add_object(shape);
    if (!remembered_picture(button, image, std::move(inputs))) {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        const int round = ui::px(5);
        int corner = round;
        gfx::GraphicsPath inset_outline;
        // With an outline object the white wash keeps to the inside of its frame. For a button 80
        // wide at x 0 and an inset of 3, the outline starts at 2 and is 75 wide.
        if (shape) {
            graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
            graphics.set_pixel_offset_mode(Gdiplus::PixelOffsetModeHighQuality);
            shape->set_target(int(x), int(y), int(w), int(h));
            const float inset = float(shape->get_frame_inset());
            corner = shape->get_frame_radius();
            inset_outline = strokes::rounded(x + inset - 1, y + inset - 1, w - 2 * inset + 1, h - 2 * inset + 1,
                                             corner);
            if (inset_outline) graphics.set_clip_path(inset_outline);
        } else {
            // One less than the size, because an outline drawn at the full width would put its
            // right and bottom edges outside the picture.
            inset_outline = strokes::rounded(x, y, w - 1, h - 1, round);
        }
        if (inset_outline) strokes::fill(graphics, inset_outline, colour(0xFFFFFF, 160));

        // Disabled overrules every other state. The outline object's pictures are 1 at rest, 2
        // hot, 3 focused and 4 disabled.
        if (state & kButtonDisabled) {
            const gfx::GraphicsPath face = strokes::rounded(x, y, w - 1, h - 1, round);
            if (face) {
                strokes::fill(graphics, face, colour(0xC0C0C0, 255));
                strokes::fill_gradient(graphics, face, {x, y}, {x, y + h}, colour(0xFFFFFF, 10),
                                       colour(0xFFFFFF, 50));
                if (shape)
                    shape->draw_state(graphics, 4);
                else
                    strokes::outline(graphics, face, colour(0, 80));
            }
        } else {
            const gfx::GraphicsPath face = strokes::rounded(x, y, w - 1, h - 1, corner);
            if (face) {
                strokes::fill_gradient(graphics, face, {x, y}, {x, y + h - 1}, colour(0xFFFFFF, 30),
                                       colour(0x808080, 60));
                // Hot is tested before focus, so a focused button under the pointer shows the hot
                // look alone.
                if (state & kButtonHot) {
                    if (shape) {
                        strokes::fill_gradient(graphics, face, {x, y}, {x, y + h - 1}, colour(accent, 30),
                                               colour(0, 10));
                        if (inset_outline) graphics.set_clip_path(inset_outline);
                        shape->draw_state(graphics, 2);
                    } else {
                        strokes::fill_gradient(graphics, face, {x, y}, {x, y + h - 1}, colour(accent, 60),
                                               colour(0xFFFFFF, 80));
                        strokes::fill_gradient(graphics, face, {x, y}, {x, y + h - 1}, colour(accent, 30),
                                               colour(0xFFFFFF, 100));
                        strokes::outline(graphics, face, colour(0, 150));
                        strokes::outline(graphics, face, colour(accent, 100));
                    }
                } else if (state & kButtonFocused) {
                    if (shape) {
                        shape->draw_state(graphics, 3);
                    } else {
                        // An inner glow: the wider pens show only inside.
                        graphics.set_clip_path(face);
                        // Half of each pen falls outside the face and is clipped off. The three
                        // translucent strokes overlap most at the edge, so the glow fades towards
                        // the inside.
                        for (float width : {1.0f, 2.0f, 3.0f})
                            strokes::outline(graphics, face, colour(kFocusGlow, 120), width * ui::pxf(1));
                        // Lifts the clip so that the dark outline is drawn at its full width.
                        graphics.reset_clip();
                        strokes::outline(graphics, face, colour(0, 80));
                    }
                } else if (shape) {
                    shape->draw_state(graphics, 1);
                } else {
                    strokes::outline(graphics, face, colour(0, 120));
                }
                // Laid over whichever look was drawn above. At 96 DPI the left and top edges move
                // in by 2 while the right and bottom ones stay: on a face 80 wide it starts at 2,
                // is 77 wide and ends at 79, like the face.
                if (state & kButtonPressed) {
                    const float in = ui::pxf(2);
                    const gfx::GraphicsPath pressed = strokes::rounded(x + in, y + in, w - in - 1, h - in - 1, round);
                    if (pressed)
                        strokes::fill_gradient(graphics, pressed, {in, in}, {in, h - in}, colour(accent, 60),
                                               colour(0xFFFFFF, 100));
                }
            }
        }
        if (text_caption)
            draw_caption(graphics, caption, font, colour(text, 255), gfx::RectF{0, ui::pxf(2), w, h}, 0,
                         Gdiplus::StringAlignmentCenter, true);
        // GDI+ may hold back drawing until its graphics object goes, so it is released before the
        // picture is kept and copied with GDI.
        graphics.delete_();
        keep_picture(button, image);
    }
    // Done for replayed pictures too, and before the picture may be moved into a fade. The
    // composite gets the full hot look at once while the screen fades towards it.
    mirror_to_composite(button, image.get(), false, false);
    // Ends fades in every window, this button's own included, so that no later tick blends an
    // older picture over the new one.
    stop_fades();
    // A DC that knows no device (a metafile, a printer's info DC) is no
    // place to show a button: its own DC is taken instead.
    std::optional<win::WindowDC> own;
    if (!dc || ::GetDeviceCaps(dc, HORZRES) == 0) {
        own.emplace(button);
        dc = own->get();
    }
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // A hot picture is not copied to the DC; the fade takes it over and blends it in through a
    // window DC of its own.
    if (state & kButtonHot)
        start_fade(button, width, height, std::move(image));
    else if (dc)
        ::BitBlt(dc, 0, 0, width, height, image.get(), 0, 0, SRCCOPY);
}

// With `animated` set, `frame` is the mark face to draw and the real check state is not shown.
// `target` may be null, in which case the window's own DC is used.
void paint_check_box(HWND button, UINT state, bool animated, int frame, HDC target) {
    const PaintScope scope;
    const ButtonSkin* element = button_of(button);
    if (!element) return;
    if (!animated && element->click.running && element->click.shown > 0) {
        animated = true;  // the click animation's frame stays until its next
        frame = element->click.frames[std::size_t(element->click.shown - 1)];
    }
    const Text caption = element->text;
    const FontInfo font = element->font;
    const bool checked = is_checked(button);
    const bool hot = state & kButtonHot;
    // Pressed counts just together with hot, which is why on_left_down asks for a hot repaint. Its
    // effect is to bring back the normal box in place of the hot one.
    const bool pressed = hot && (state & kButtonPressed);
    const bool disabled = state & kButtonDisabled;
    RECT client;
    ::GetClientRect(button, &client);
    const int w = client.right, h = client.bottom;
    win::BitmapDC image = compose_background(button, client);
    if (!image) return;
    const COLORREF text = text_colour(button);
    // The derived flags go in, not the raw state: focus changes nothing in this picture, so
    // gaining or losing it can replay the old one.
    PaintInputs inputs;
    inputs.add(w).add(h).add(animated).add(frame).add(checked).add(hot).add(pressed).add(disabled).add(text)
        .add(caption).add(font.face).add(font.size).add(font.style);
    if (!remembered_picture(button, image, std::move(inputs))) {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        graphics.set_clip_rect_i(0, 0, w, h);
        int box_face = kFaceBox;
        if (!animated) {
            if (disabled)
                box_face = kFaceDisabledBox;
            else if (hot && !pressed)
                box_face = kFaceHotBox;
        }
        const auto box = display_check_face(box_face);
        const int box_w = box ? box->width() : 0, box_h = box ? box->height() : 0;
        // The box sits at the left edge, centred vertically: a box 16 high in a control 20 high
        // starts at 2.
        const int box_x = 0, box_y = (h - box_h) / 2;
        if (box) graphics.draw_image_rect_i(*box, box_x, box_y, box_w, box_h);
        const int mark_face = animated ? frame : (checked ? kFaceMark : 0);
        if (mark_face > 0) {
            if (const auto mark = display_check_face(mark_face)) {
                // With a box and mark both 20 wide, the small mark is drawn 12 wide and 4 in from
                // the left of the box.
                if (animated && mark_face == kFaceSmallMark) {
                    // The small mark appears shrunk further, centred on the box.
                    const float mw = mark->width() * 0.6f, mh = mark->height() * 0.6f;
                    graphics.draw_image_rect(*mark, box_x + (box_w - mw) / 2, box_y + (box_h - mh) / 2, mw, mh);
                } else {
                    graphics.draw_image_rect_i(*mark, box_x, box_y, mark->width(), mark->height());
                }
            }
        }
        // The layout starts 4 scaled pixels before the box's right edge, which makes up for the
        // space GDI+ leaves ahead of text.
        draw_caption(graphics, caption, font, colour(text, 254),
                     gfx::RectF{float(box_w - ui::px(4)), ui::pxf(2), float(w), float(h + 1)},
                     Gdiplus::StringFormatFlagsNoWrap,
                     Gdiplus::StringAlignmentNear, false);
        graphics.delete_();
        keep_picture(button, image);
    }
    show(button, image.get(), target, w, h);
}

void paint_radio_button(HWND button, UINT state, HDC target) {
    const PaintScope scope;
    const ButtonSkin* element = button_of(button);
    if (!element) return;
    const Text caption = element->text;
    const FontInfo font = element->font;
    const bool checked = is_checked(button);
    const bool disabled = state & kButtonDisabled;
    const COLORREF accent = engine().theme.accent_colour;
    RECT client;
    ::GetClientRect(button, &client);
    const int w = client.right, h = client.bottom;
    win::BitmapDC image = compose_background(button, client);
    if (!image) return;
    const COLORREF text = disabled ? kDisabledText : text_colour(button);
    PaintInputs inputs;
    // The raw state goes in here, so a change of focus alone also leads to a new picture.
    inputs.add(w).add(h).add(state).add(checked).add(accent).add(text).add(caption).add(font.face).add(font.size)
        .add(font.style);
    if (!remembered_picture(button, image, std::move(inputs))) {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
        graphics.set_clip_rect_i(0, 0, w, h);
        // The 96-DPI circle is 12 across, 2 in; the rest keeps its proportions.
        const float u = ui::pxf(1), d = ui::pxf(12);
        const float left = ui::pxf(2), top = float((h - ui::px(12)) / 2);
        gfx::GraphicsPath circle;
        if (!circle.create() || !circle.add_ellipse(left, top, d, d)) return;
        strokes::fill(graphics, circle, colour(0xFFFFFF, 254));
        strokes::fill_gradient(graphics, circle, {left, top}, {left, top + d}, colour(0, 100), colour(0, 0));
        if (state & kButtonHot) {
            gfx::GraphicsPath halo;
            // Three units wider than the circle on each side, 12 + 2 * 3 = 18, and so concentric
            // with it.
            if (halo.create() && halo.add_ellipse(left - 3 * u, top - 3 * u, 18 * u, 18 * u)) {
                graphics.set_clip_path(halo);
                // Two glows over each other, white first and then the accent, each fading to
                // nothing at the halo's rim.
                for (const COLORREF centre : {COLORREF(0xFFFFFF), accent}) {
                    gfx::PathGradientBrush glow;
                    if (glow.from_path(halo) && glow.set_center_color(colour(centre, centre == accent ? 255 : 254)) &&
                        glow.set_surround_colors({colour(0xFFFFFF, 0)}))
                        graphics.fill_path(glow, halo);
                }
                // Widens the clip to the whole control again; left on the halo it would cut off
                // the caption.
                graphics.set_clip_rect_i(0, 0, w, h);
            }
            strokes::fill_gradient(graphics, circle, {left, top}, {left, top + d}, colour(accent, 100), colour(0, 0));
        }
        strokes::outline(graphics, circle, colour(0, 200));
        gfx::Pen ring;
        if (ring.create(colour(0xFFFFFF, 254), u))
            graphics.draw_ellipse(ring, left + 1.5f * u, top + 1.5f * u, 9 * u, 9 * u);
        // The dot lies 3 units in and is 6 across, the ring 1.5 in and 9 across; both add up to
        // the circle's 12 and share its centre.
        if (checked) {
            gfx::GraphicsPath dot;
            if (dot.create() && dot.add_ellipse(left + 3 * u, top + 3 * u, 6 * u, 6 * u)) {
                gfx::PathGradientBrush fill;
                const COLORREF edge = disabled ? kDisabledText : accent;
                if (fill.from_path(dot) && fill.set_center_color(colour(0xFFFFFF, 80)) &&
                    fill.set_surround_colors({colour(edge, 254)}))
                    graphics.fill_path(fill, dot);
                strokes::outline(graphics, dot, colour(0, 150));
                strokes::outline(graphics, dot, colour(accent, 150));
            }
        }
        // At 96 DPI the circle ends at 14 (2 + 12) and the caption's layout begins at 15.
        draw_caption(graphics, caption, font, colour(text, 254), gfx::RectF{ui::pxf(13 + 2), ui::pxf(2), float(w), float(h)},
                     Gdiplus::StringFormatFlagsNoWrap, Gdiplus::StringAlignmentNear, false);
        graphics.delete_();
        keep_picture(button, image);
    }
    show(button, image.get(), target, w, h);
}

// Takes over the picture. The first blend comes with the first tick, not here.
void start_fade(HWND button, int width, int height, win::BitmapDC source) {
    ButtonSkin* element = button_of(button);
    if (!element || !source) return;
    stop_fade(*element);
    ButtonFade fade;
    fade.target = std::make_unique<win::WindowDC>(button);
    if (!*fade.target) return;
    fade.source = std::move(source);
    fade.width = width;
    fade.height = height;
    fade.step = 1;
    // The fade is moved into the element once its timer runs. On failure the element stays at step
    // 0, and the local fade releases the DC and the picture.
    if (!::SetTimer(button, kHoverFadeTimer, kFadeInterval, nullptr)) return;
    element->fade = std::move(fade);
}

void stop_fades() {
    EngineState& state = engine();
    // Record indexes start at 1.
    for (std::size_t index = 1; index <= state.registry.count(); ++index)
        for (ButtonSkin& element : record_at(index).buttons) stop_fade(element);
}

// There is one observer for all check boxes: a new one replaces the last, and null turns the calls
// off.
void observe_check_frames(CheckFrameObserver observer) { g_check_frame_observer = observer; }

}  // namespace skin
