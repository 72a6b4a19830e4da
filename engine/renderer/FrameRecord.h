#pragma once

#include "engine/core/Mat4.h"
#include "engine/renderer/PixelBox.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// What one frame of a window submits to GL, written down as bytes in the
// order it is submitted: the clears, the viewport, every command with the
// vertices, indices, textures, program values and state it draws with. Two
// frames whose records are equal put the same pixels on the screen, so the
// second need not be submitted again. Drawing that cannot be written down
// (a callback of unknown effect) makes the record incomparable: such a frame
// equals no other.
//
// Each command and step is a piece of the record, with the window pixels it
// can touch, worked out from the points it draws through the model-view it
// draws with and the projection and viewport in force. A piece that tells
// nothing of its pixels may touch the whole window. Comparing the pieces of
// two frames tells which pixels differ; the bytes outside the pieces (the
// clears, the viewport, the draw state of the lists) concern every pixel.
class FrameRecord {
public:
    struct Piece {
        size_t begin = 0;
        size_t end = 0;
        uint64_t hash = 0;
        PixelBox area;
        bool areaKnown = false;
        // It leaves GL state that later pieces draw with: it must run
        // whenever any of the frame is drawn again.
        bool keepsState = false;
        // Its parts (below), and the hash and size of its bytes outside
        // them.
        size_t firstPart = 0;
        size_t partCount = 0;
        uint64_t ownHash = 0;
        size_t ownSize = 0;
        // Drawn again since with other bytes than these (spoilPiece).
        bool spoiled = false;
    };
    // A piece that draws many shapes may write each down as a part of its
    // own, with its own pixels: where two frames' pieces differ only in
    // some parts, only those parts' pixels differ.
    struct Part {
        size_t begin = 0;
        size_t end = 0;
        uint64_t hash = 0;
        PixelBox area;
    };

    FrameRecord() { clear(); }

    // Empty and comparable again.
    void clear();

    void add(const void* bytes, size_t size);
    template <typename Value>
    void add(const Value& value)
    {
        static_assert(std::is_trivially_copyable<Value>::value, "recorded as its bytes");
        add(&value, sizeof value);
    }
    // The texture's name with the version of what it holds.
    void addTexture(unsigned int name);

    // What is added from beginPart to endPart, within a piece, is one part
    // of it; what it touches is the part's pixels as well as the piece's.
    void beginPart();
    void endPart();

    void markIncomparable() { m_comparable = false; }
    // The piece was drawn again with other bytes than it holds, reaching
    // these pixels as well as its own: it matches no piece of another record
    // any more, nor the record another, and its area covers both.
    void spoilPiece(size_t index, const PixelBox& alsoReached = PixelBox());
    // The piece takes the bytes of the one piece of `single`, the same
    // command written down as it now stands and drawn so: when both draw
    // the same pixels (the same area, no parts, the same size and state
    // kept), the piece matches the next frame's if that draws it alike.
    // False, and nothing changed, otherwise.
    bool takePiece(size_t index, const FrameRecord& single);
    bool isComparable() const { return m_comparable; }
    // Only two comparable records holding the same bytes are the same.
    bool sameAs(const FrameRecord& other) const;

    void swap(FrameRecord& other);

    // The projection and the viewport (x, y, width, height in pixels) that
    // the pieces from now on draw with.
    void setProjection(const Mat4& projection) { m_projection = projection; }
    void pushViewport(const int viewport[4]);
    void popViewport();

    // What is added from beginPiece to endPiece is one piece.
    void beginPiece();
    void endPiece();
    // The piece draws these points (count of them, stride bytes apart, two
    // or three floats each) through the model-view, spreading at most
    // margin pixels past them (line width, smoothing). Returns the pixels
    // they can touch: PixelBox::everywhere() when that is not known, an
    // empty box for no points.
    PixelBox touch(const Mat4& modelView, const void* points, size_t count, size_t stride, int dimensions,
                   float margin);
    // The piece draws inside this box of window pixels (cut to the clip in
    // force); returns the part of the box the piece can reach.
    PixelBox touchPixels(const PixelBox& box);
    // The piece draws nothing itself (it may still keep state).
    void touchNothing();
    void keepState();

    // A clipping node sets the scissor box: what is drawn from here until
    // the owner's endClip can reach only its pixels, so pieces count only
    // what lies inside it. Within the outer clip, the box is cut to the
    // clip in force (a node that narrows the scissor); else it replaces it.
    // Each end puts back what its own owner's begin found, however the
    // begins and ends of several owners interleave, as the scissor's owners
    // do.
    void beginClip(const void* owner, const PixelBox& box, bool withinOuter);
    void endClip(const void* owner);

    // GL state that a piece leaves set for the pieces after it, as the
    // frame has set it so far (NaN: not set in this frame). A piece that
    // draws with it writes it down, so that it differs when the state it
    // inherits does.
    enum class Lasting { LINE_WIDTH, LINE_SMOOTH, POINT_SMOOTH, ALPHA_BLENDING, COUNT };
    void setLasting(Lasting kind, float value) { m_lasting[size_t(kind)] = value; }
    float getLasting(Lasting kind) const { return m_lasting[size_t(kind)]; }
    void addLasting() { add(m_lasting); }

    const std::vector<Piece>& pieces() const { return m_pieces; }
    const std::vector<Part>& parts() const { return m_parts; }
    // Whether the two parts draw the same: same bytes, same pixels.
    bool samePart(size_t index, const FrameRecord& other, size_t otherIndex) const;
    // Whether the two pieces have parts and the same bytes outside them.
    bool sameOutsideParts(size_t index, const FrameRecord& other, size_t otherIndex) const;
    // Whether the two pieces draw the same: same bytes, same pixels.
    bool samePiece(size_t index, const FrameRecord& other, size_t otherIndex) const;
    // Whether the bytes outside the pieces are the same.
    bool sameSettings(const FrameRecord& other) const;
    // For each box, a number for all that the record draws inside it: the
    // bytes outside the pieces and every piece that can reach the box, in
    // their order. Two boxes of the same place and number hold the same
    // pixels. 0 where that cannot be told (an incomparable record, a
    // spoiled piece in the box) and for an empty box.
    std::vector<uint64_t> looksOf(const std::vector<PixelBox>& boxes) const;
    // The viewport the record began with (the first one pushed).
    PixelBox frameBox() const { return m_frameBox; }

private:
    // The bytes outside the pieces, in their order.
    std::vector<unsigned char> settingsBytes() const;
    // The piece's bytes outside its parts, in their order.
    std::vector<unsigned char> outsideParts(const Piece& piece) const;

    std::vector<unsigned char> m_bytes;
    bool m_comparable = true;
    bool m_spoiled = false;
    std::vector<Piece> m_pieces;
    bool m_inPiece = false;
    // The piece met a point whose pixel is unknown.
    bool m_pieceAnywhere = false;
    Piece m_piece;
    std::vector<Part> m_parts;
    bool m_inPart = false;
    Part m_part;
    Mat4 m_projection;
    std::vector<PixelBox> m_viewports;
    PixelBox m_frameBox;
    // The scissor box in force, widened by a pixel each way against
    // rounding; none while no clipping node set one.
    std::optional<PixelBox> m_clip;
    std::vector<std::pair<const void*, std::optional<PixelBox>>> m_clipsFound;
    std::array<float, size_t(Lasting::COUNT)> m_lasting;
};

}  // namespace engine
