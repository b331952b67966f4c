/*
 * Turns skin pictures into lists of nine PNG pieces and paints such a list over a target
 * rectangle. load runs cut for each state picture: the guide pixels are searched, the spans
 * between them computed, and every piece copied out, scaled to the display and encoded. Drawing
 * decodes the pieces again, placing corners first and then tiling edges and centre between them.
 * Load the pictures and set the target before drawing a state; pieces keep the display scale that
 * held when they were cut.
 */
#include "gfx/nine_grid_image.h"

#include <algorithm>

#include "base/ui_scale.h"

#include "gfx/graphics.h"

namespace gfx {

namespace {

// Compared as a whole ARGB value, so magenta with any transparency is not a guide.
constexpr ARGB kGuide = 0xFFFF00FF;

// First and last separator along one guide line; none: both at extent.
struct Separators {
    int first;
    int last;
};

// Scans forward for the first guide and backward for the last. Index 0 is not examined, so the
// first part is at least one pixel long whenever a guide is found.
template <typename IsGuide>
Separators find_separators(int extent, IsGuide is_guide) {
    Separators found{extent, extent};
    for (int i = 1; i < extent; ++i) {
        if (is_guide(i)) {
            found.first = i;
            break;
        }
    }
    if (found.first == extent) return found;
    // Stopping at found.first makes a lone guide serve as both first and last.
    for (int i = extent - 1; i >= found.first; --i) {
        if (is_guide(i)) {
            found.last = i;
            break;
        }
    }
    return found;
}

// Lengths of the three parts a pair of separators leaves.
struct Parts {
    int head_start, head, middle_start, middle, tail_start, tail;
};

// Extent 10 with separators 3 and 6 gives head 0 to 2, middle 4 to 5 and tail 7 to 9. A lone
// separator at 4 gives head 4, middle 0 and tail 5. With none, both are 10: the head takes all 10
// and the clamps keep the other starts at 10 and their lengths at 0.
Parts split(int extent, Separators s) {
    Parts p;
    p.head_start = 0;
    p.head = s.first;
    p.middle_start = std::min(s.first + 1, extent);
    p.middle = std::max(0, s.last - s.first - 1);
    p.tail_start = std::min(s.last + 1, extent);
    p.tail = std::max(0, extent - 1 - s.last);
    return p;
}

// The piece at the display scale: its edges scaled like every other place
// (so scaled pieces still meet), made once with high-quality interpolation
// and edge pixels repeated rather than faded.
bool scale_piece(const Bitmap& area, int x, int y, int width, int height, Bitmap& scaled) {
    const int left = ui::px(x), top = ui::px(y);
    // At least one pixel, so a thin piece does not vanish when the display scale rounds its edges
    // together.
    const int w = std::max(1, ui::px(x + width) - left), h = std::max(1, ui::px(y + height) - top);
    return resize_picture(area, w, h, scaled);
}

// Any failure returns a piece with no data and zero size, which the drawing code skips.
NinePiece cut_piece(const Bitmap& source, int x, int y, int width, int height) {
    NinePiece piece;
    if (width <= 0 || height <= 0) return piece;
    Bitmap area;
    if (!source.clone_area_int(Rect{x, y, width, height}, PixelFormat32bppARGB, area)) return piece;
    Bitmap scaled;
    // At scale 1 the cut pixels are encoded as they are, without resampling.
    const bool scale = ui::scale() != 1.0;
    if (scale && !scale_piece(area, x, y, width, height, scaled)) return piece;
    const Bitmap& kept = scale ? scaled : area;
    piece.data = kept.save_bytes(kPngFormat);
    // The size is set only together with the data and is the scaled one, since layout is computed
    // from it.
    if (!piece.data.empty()) {
        piece.width = kept.width();
        piece.height = kept.height();
    }
    return piece;
}

bool draw_corner(Graphics& graphics, const NinePiece& piece, int x, int y) {
    if (piece.data.empty() || piece.width <= 0 || piece.height <= 0) return true;
    Bitmap picture;
    if (!picture.load_bytes(piece.data)) return false;
    // Passing the size explicitly keeps the picture's stored resolution from changing how large it
    // is drawn.
    return graphics.draw_image_rect(picture, float(x), float(y), float(piece.width), float(piece.height));
}

bool tile_piece(Graphics& graphics, const NinePiece& piece, int x, int y, int width, int height) {
    // Targets smaller than the corners leave edges without area: nothing to fill.
    if (piece.data.empty() || width <= 0 || height <= 0) return true;
    Bitmap picture;
    if (!picture.load_bytes(piece.data)) return false;
    TextureBrush brush;
    if (!brush.create(picture, Gdiplus::WrapModeTile)) return false;
    // A texture brush tiles from the origin of the drawing surface; shifting it makes the first
    // tile start at the corner of the filled area.
    brush.translate_transform(float(x), float(y), Gdiplus::MatrixOrderPrepend);
    return graphics.fill_rectangle_i(brush, x, y, width, height);
}

}  // namespace

int NineGridImage::cut(const ByteBuffer& data, std::vector<NinePiece>& out) const {
    out.clear();
    Bitmap source;
    if (!source.load_bytes(data)) return 0;
    const int width = source.width();
    const int height = source.height();
    if (width <= 0 || height <= 0) return 0;

    // The guide row has index 1, so a picture one pixel high has none and counts as having no
    // separators. The next line treats a one-pixel width alike.
    const Separators columns = find_separators(width, [&](int x) { return height > 1 && source.get_pixel(x, 1) == kGuide; });
    const Separators rows = find_separators(height, [&](int y) { return width > 1 && source.get_pixel(1, y) == kGuide; });
    const Parts h = split(width, columns);
    const Parts v = split(height, rows);

    // A decoded picture always yields kPieceCount entries, some possibly empty; load tells success
    // from failure by this count.
    out.resize(kPieceCount);
    out[kTopLeft] = cut_piece(source, h.head_start, v.head_start, h.head, v.head);
    out[kBottomLeft] = cut_piece(source, h.head_start, v.tail_start, h.head, v.tail);
    out[kTopRight] = cut_piece(source, h.tail_start, v.head_start, h.tail, v.head);
    out[kBottomRight] = cut_piece(source, h.tail_start, v.tail_start, h.tail, v.tail);
    out[kLeftEdge] = cut_piece(source, h.head_start, v.middle_start, h.head, v.middle);
    out[kTopEdge] = cut_piece(source, h.middle_start, v.head_start, h.middle, v.head);
    out[kRightEdge] = cut_piece(source, h.tail_start, v.middle_start, h.tail, v.middle);
    out[kBottomEdge] = cut_piece(source, h.middle_start, v.tail_start, h.middle, v.tail);
    out[kCentre] = cut_piece(source, h.middle_start, v.middle_start, h.middle, v.middle);
    // A picture 300 wide and 200 high gives 200 * 65536 + 300 = 13107500. This is the source size,
    // before display scaling.
    return height * 65536 + width;
}

bool NineGridImage::load(const ByteBuffer& picture1, const ByteBuffer* picture2, const ByteBuffer* picture3,
                         const ByteBuffer* picture4, int frame_radius, int frame_inset) {
    // Old content is dropped before decoding, so a failed load leaves no pieces from an earlier
    // skin.
    for (auto& list : pieces_) list.clear();
    state_size_.fill(Size{});
    loaded_ = false;
    frame_radius_ = ui::px(frame_radius);
    frame_inset_ = ui::px(frame_inset);

    int size = cut(picture1, pieces_[0]);
    if (pieces_[0].size() != kPieceCount) {
        for (auto& list : pieces_) list.clear();
        return false;
    }
    // Undoes the packing in cut: the low 16 bits are the width, the next 16 the height.
    state_size_[0] = Size{size & 0xFFFF, (size >> 16) & 0xFFFF};

    const ByteBuffer* others[] = {picture2, picture3, picture4};
    for (int state = 1; state < kStateCount; ++state) {
        std::vector<NinePiece>& list = pieces_[state];
        if (const ByteBuffer* picture = others[state - 1]) {
            size = cut(*picture, list);
            if (list.size() == kPieceCount) state_size_[state] = Size{size & 0xFFFF, (size >> 16) & 0xFFFF};
            else list.clear();
        }
        // Reached both when no picture was given and when it did not decode. The state gets its
        // own copy of the first state's pieces and size.
        if (list.size() != kPieceCount) {
            list = pieces_[0];
            state_size_[state] = state_size_[0];
        }
    }
    loaded_ = true;
    return true;
}

Size NineGridImage::state_size(int state) const {
    if (state < 1 || state > kStateCount) return Size{};
    return state_size_[state - 1];
}

void NineGridImage::set_target(int x, int y, int width, int height) { target_ = Rect{x, y, width, height}; }

const std::vector<NinePiece>& NineGridImage::pieces(int state) const {
    // A static list lets an out-of-range state still return a valid reference.
    static const std::vector<NinePiece> kNone;
    if (state < 1 || state > kStateCount) return kNone;
    return pieces_[state - 1];
}

bool NineGridImage::draw_pieces(Graphics& graphics, const std::vector<NinePiece>& pieces) const {
    if (pieces.size() != kPieceCount) return detail::fail();
    const int X = target_.x, Y = target_.y, W = target_.width, H = target_.height;
    const NinePiece* p = pieces.data();
    // Results are gathered with &=, so one failed piece does not stop the rest from being drawn.
    bool ok = true;
    ok &= draw_corner(graphics, p[kTopLeft], X, Y);
    ok &= draw_corner(graphics, p[kBottomLeft], X, Y + H - p[kBottomLeft].height);
    ok &= draw_corner(graphics, p[kTopRight], X + W - p[kTopRight].width, Y);
    ok &= draw_corner(graphics, p[kBottomRight], X + W - p[kBottomRight].width, Y + H - p[kBottomRight].height);
    // Each edge is fitted between its own two corners, which may differ in size: with W = 200 and
    // top corners 10 and 12 wide, the top edge starts at X + 10 and is 178 wide.
    const int w1 = p[kTopLeft].width, h1 = p[kTopLeft].height;
    const int w2 = p[kBottomLeft].width, h2 = p[kBottomLeft].height;
    const int w3 = p[kTopRight].width, h3 = p[kTopRight].height;
    const int w4 = p[kBottomRight].width, h4 = p[kBottomRight].height;
    ok &= tile_piece(graphics, p[kLeftEdge], X, Y + h1, p[kLeftEdge].width, H - h1 - h2);
    ok &= tile_piece(graphics, p[kTopEdge], X + w1, Y, W - w1 - w3, p[kTopEdge].height);
    ok &= tile_piece(graphics, p[kRightEdge], X + W - p[kRightEdge].width, Y + h3, p[kRightEdge].width, H - h3 - h4);
    ok &= tile_piece(graphics, p[kBottomEdge], X + w1, Y + H - p[kBottomEdge].height, W - w2 - w4, p[kBottomEdge].height);
    // The centre starts at the top-left corner's inner point and takes its width from the top
    // corners and its height from the left ones.
    ok &= tile_piece(graphics, p[kCentre], X + w1, Y + h1, W - w1 - w3, H - h1 - h2);
    return ok;
}

bool NineGridImage::draw_state(Graphics& graphics, int state) const {
    if (state < 1 || state > kStateCount) return detail::fail();
    return draw_pieces(graphics, pieces_[state - 1]);
}

}  // namespace gfx
