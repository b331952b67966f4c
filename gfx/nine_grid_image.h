// A skin picture cut at magenta guides into nine pieces (four corners, four
// edges, the centre) and drawn at any size: corners at their natural size,
// edges and centre tiled. Up to four state pictures; a state not given
// draws the first one.
//
// Guide format: row 1 and column 1 (the second row and column) carry the
// guides. An opaque magenta pixel (0xFFFF00FF) at (x, 1) makes column x a
// separator, one at (1, y) makes row y a separator. The first and the last
// separator column split the picture into left, middle and right parts, the
// first and last separator row into top, middle and bottom; separator
// columns and rows belong to no piece. Without a separator the first part
// spans the picture and the others are empty.
#pragma once

#include <array>

#include "gfx/core.h"

namespace gfx {

class Graphics;

struct NinePiece {
    int width = 0;
    int height = 0;
    ByteBuffer data;  // PNG; empty for a piece without pixels
};

class NineGridImage {
public:
    // Piece order in every list.
    enum PieceIndex {
        kTopLeft, kBottomLeft, kTopRight, kBottomRight,
        kLeftEdge, kTopEdge, kRightEdge, kBottomEdge, kCentre,
        kPieceCount
    };
    static constexpr int kStateCount = 4;

    // Cuts the state pictures (null: not given); true when picture 1 gave
    // nine pieces.
    bool load(const ByteBuffer& picture1, const ByteBuffer* picture2 = nullptr,
              const ByteBuffer* picture3 = nullptr, const ByteBuffer* picture4 = nullptr,
              int frame_radius = 10, int frame_inset = 3);
    // Source picture size of state 1..4 (0 x 0 outside that range).
    Size state_size(int state) const;
    bool is_loaded() const { return loaded_; }
    int get_frame_inset() const { return frame_inset_; }
    int get_frame_radius() const { return frame_radius_; }
    void set_target(int x, int y, int width, int height);
    Rect target() const { return target_; }
    // Draws nine pieces into the target; pieces without pixels and pieces
    // whose area comes out empty are skipped. False when a draw failed.
    bool draw_pieces(Graphics& graphics, const std::vector<NinePiece>& pieces) const;
    // Cuts a picture into nine pieces (replacing out); returns
    // height * 65536 + width of the picture, 0 (out empty) when it does not
    // decode.
    int cut(const ByteBuffer& data, std::vector<NinePiece>& out) const;
    // draw_pieces with state 1..4's pieces.
    bool draw_state(Graphics& graphics, int state) const;
    const std::vector<NinePiece>& pieces(int state) const;

private:
    bool loaded_ = false;
    int frame_radius_ = 10;
    int frame_inset_ = 3;
    std::array<std::vector<NinePiece>, kStateCount> pieces_;
    Rect target_;
    std::array<Size, kStateCount> state_size_{};
};

}  // namespace gfx
