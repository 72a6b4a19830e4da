/*
 * Writes a frame down as one run of bytes and marks ranges of it as pieces, and ranges within
 * those as parts, each with a hash and the window pixels it can reach. Between beginPiece and
 * endPiece, add appends what is drawn, while touch turns points into pixels through the
 * projection, the current viewport and the current clip. Bytes outside the pieces count as the
 * frame's settings. The finished record can be compared whole, by piece, by part or by settings,
 * or boiled down to one number per box of the window.
 */
#include "engine/renderer/FrameRecord.h"

#include "engine/renderer/TextureVersions.h"

#include <xxhash.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace engine {

// m_piece and m_part are not reset, since beginPiece and beginPart start them afresh.
void FrameRecord::clear()
{
    m_bytes.clear();
    m_comparable = true;
    m_spoiled = false;
    m_pieces.clear();
    m_inPiece = false;
    m_parts.clear();
    m_inPart = false;
    m_viewports.clear();
    m_frameBox = PixelBox();
    m_projection = Mat4::IDENTITY;
    // NaN equals no float, not even itself, so no slot can pass for a value that is already set.
    m_lasting.fill(std::numeric_limits<float>::quiet_NaN());
    m_pieceAnywhere = false;
    m_clip.reset();
    m_clipsFound.clear();
}

// The bytes must not lie in this record, because the resize may move its storage before they are
// copied. For the same reason pieces and parts keep offsets and not pointers.
void FrameRecord::add(const void* bytes, size_t size)
{
    if (size == 0)
        return;
    const size_t at = m_bytes.size();
    m_bytes.resize(at + size);
    std::memcpy(m_bytes.data() + at, bytes, size);
}

// The version goes in beside the name: the name alone would leave the bytes alike when a texture's
// version moves on.
void FrameRecord::addTexture(unsigned int name)
{
    add(name);
    add(TextureVersions::of(name));
}

// A spoiled record equals none, not even itself.
bool FrameRecord::sameAs(const FrameRecord& other) const
{
    return m_comparable && other.m_comparable && !m_spoiled && !other.m_spoiled && m_bytes == other.m_bytes;
}

// Makes samePiece fail for this piece from now on, so that a comparison finds it both gone and new
// and damages its area, widened by the pixels given. An unknown area stays unknown.
void FrameRecord::spoilPiece(size_t index, const PixelBox& alsoReached)
{
    if (index >= m_pieces.size())
        return;
    Piece& piece = m_pieces[index];
    piece.spoiled = true;
    if (piece.areaKnown)
        piece.area = piece.area.unitedWith(alsoReached);
    m_spoiled = true;
}

// Overwrites a piece in place with the bytes of a record holding just one piece. The sizes have to
// agree, as the offsets of all later pieces would shift otherwise. On false nothing has changed.
bool FrameRecord::takePiece(size_t index, const FrameRecord& single)
{
    if (index >= m_pieces.size() || single.m_pieces.size() != 1 || !single.m_comparable)
        return false;
    Piece& piece = m_pieces[index];
    const Piece& taken = single.m_pieces[0];
    const size_t size = piece.end - piece.begin;
    // The pixels of a piece whose area was widened, or is cut by a clip the
    // single record does not know, are not those it draws now.
    if (piece.spoiled || !piece.areaKnown || !taken.areaKnown || piece.area != taken.area ||
        piece.partCount != 0 || taken.partCount != 0 || piece.keepsState != taken.keepsState ||
        size != taken.end - taken.begin)
        return false;
    std::memcpy(m_bytes.data() + piece.begin, single.m_bytes.data() + taken.begin, size);
    // The hash covers the piece's bytes alone and not their position, so it can be taken over
    // without computing it again.
    piece.hash = taken.hash;
    return true;
}

// Exchanges the buffers without copying their bytes. A member added to the record has to be
// exchanged here too, or two frames would mix.
void FrameRecord::swap(FrameRecord& other)
{
    std::swap(m_bytes, other.m_bytes);
    std::swap(m_comparable, other.m_comparable);
    std::swap(m_spoiled, other.m_spoiled);
    std::swap(m_pieces, other.m_pieces);
    std::swap(m_inPiece, other.m_inPiece);
    std::swap(m_pieceAnywhere, other.m_pieceAnywhere);
    std::swap(m_piece, other.m_piece);
    std::swap(m_parts, other.m_parts);
    std::swap(m_inPart, other.m_inPart);
    std::swap(m_part, other.m_part);
    std::swap(m_projection, other.m_projection);
    std::swap(m_viewports, other.m_viewports);
    std::swap(m_frameBox, other.m_frameBox);
    std::swap(m_lasting, other.m_lasting);
    std::swap(m_clip, other.m_clip);
    std::swap(m_clipsFound, other.m_clipsFound);
}

void FrameRecord::pushViewport(const int viewport[4])
{
    // From position and size to two corners: 10, 20, 300, 200 becomes the box from 10, 20 to 310,
    // 220.
    const PixelBox box{viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]};
    // An outermost viewport pushed before any piece is finished sets the frame's box, which
    // sameSettings compares.
    if (m_viewports.empty() && m_pieces.empty())
        m_frameBox = box;
    m_viewports.push_back(box);
}

void FrameRecord::popViewport()
{
    if (!m_viewports.empty())
        m_viewports.pop_back();
}

// Pieces do not nest: a piece still open is dropped, and its bytes then count among the settings.
void FrameRecord::beginPiece()
{
    m_piece = Piece();
    m_piece.begin = m_bytes.size();
    m_piece.firstPart = m_parts.size();
    m_inPiece = true;
    m_inPart = false;
    m_pieceAnywhere = false;
}

void FrameRecord::beginPart()
{
    if (!m_inPiece)
        return;
    // Closes a part still open, so that parts never overlap and stand in byte order, as
    // outsideParts needs.
    endPart();
    m_part = Part();
    m_part.begin = m_bytes.size();
    m_inPart = true;
}

void FrameRecord::endPart()
{
    if (!m_inPart)
        return;
    m_inPart = false;
    m_part.end = m_bytes.size();
    m_part.hash = XXH64(m_bytes.data() + m_part.begin, m_part.end - m_part.begin, 0);
    m_parts.push_back(m_part);
}

void FrameRecord::endPiece()
{
    if (!m_inPiece)
        return;
    endPart();
    m_inPiece = false;
    m_piece.end = m_bytes.size();
    // A single drawing of unknown reach makes the area of the whole piece unknown, whatever else
    // was touched.
    if (m_pieceAnywhere) {
        m_piece.areaKnown = false;
        m_piece.area = PixelBox();
    }
    m_piece.hash = XXH64(m_bytes.data() + m_piece.begin, m_piece.end - m_piece.begin, 0);
    m_piece.partCount = m_parts.size() - m_piece.firstPart;
    // The end and the part count must be set by now, as outsideParts reads both. A piece from 100
    // to 160 with a part from 120 to 140 has an ownSize of 40.
    if (m_piece.partCount > 0) {
        const std::vector<unsigned char> own = outsideParts(m_piece);
        m_piece.ownSize = own.size();
        m_piece.ownHash = XXH64(own.data(), own.size(), 0);
    }
    m_pieces.push_back(m_piece);
}

// Projects the points and adds the box around them, widened by margin pixels, to the open piece
// and part. Returns the pixels reached; outside a piece nothing is noted and the answer is
// everywhere.
PixelBox FrameRecord::touch(const Mat4& modelView, const void* points, size_t count, size_t stride, int dimensions,
                           float margin)
{
    if (!m_inPiece)
        return PixelBox::everywhere();
    if (m_viewports.empty()) {
        // Without a viewport the pixels are unknown: the whole window.
        m_pieceAnywhere = true;
        return PixelBox::everywhere();
    }
    if (count == 0) {
        touchNothing();
        return {};
    }
    Mat4 transform;
    Mat4::multiply(m_projection, modelView, &transform);
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = -minX;
    float maxY = -minX;
    const auto* bytes = static_cast<const unsigned char*>(points);
    for (size_t i = 0; i < count; ++i) {
        float point[3] = {0, 0, 0};
        // Copied out because the stride need not keep floats aligned. With any dimensions but 3,
        // two floats are read and z stays 0.
        std::memcpy(point, bytes + i * stride, sizeof(float) * size_t(dimensions == 3 ? 3 : 2));
        const float* m = transform.m;
        const float x = m[0] * point[0] + m[4] * point[1] + m[8] * point[2] + m[12];
        const float y = m[1] * point[0] + m[5] * point[1] + m[9] * point[2] + m[13];
        const float w = m[3] * point[0] + m[7] * point[1] + m[11] * point[2] + m[15];
        // A point behind the eye or beyond measure: anywhere.
        if (!(w > 1e-6f) || !std::isfinite(x / w) || !std::isfinite(y / w)) {
            m_pieceAnywhere = true;
            return PixelBox::everywhere();
        }
        minX = std::min(minX, x / w);
        maxX = std::max(maxX, x / w);
        minY = std::min(minY, y / w);
        maxY = std::max(maxY, y / w);
    }
    const PixelBox& viewport = m_viewports.back();
    const float width = float(viewport.x1 - viewport.x0);
    const float height = float(viewport.y1 - viewport.y0);
    // Converting a float outside int's range is undefined, so it is limited first; the limit also
    // leaves room for the 1 added afterwards.
    const auto toPixel = [](float value) {
        return int(std::max(-1e8f, std::min(1e8f, value)));
    };
    // Maps -1 to 1 onto the viewport and rounds outwards. With a viewport from 0 to 800, x from
    // -0.5 to 0.5 and a margin of 1, the box runs from 199 to 602.
    const PixelBox box{toPixel(std::floor(float(viewport.x0) + (minX + 1) * 0.5f * width - margin)),
                       toPixel(std::floor(float(viewport.y0) + (minY + 1) * 0.5f * height - margin)),
                       toPixel(std::ceil(float(viewport.x0) + (maxX + 1) * 0.5f * width + margin)) + 1,
                       toPixel(std::ceil(float(viewport.y0) + (maxY + 1) * 0.5f * height + margin)) + 1};
    return touchPixels(box);
}

PixelBox FrameRecord::touchPixels(const PixelBox& box)
{
    const PixelBox reached = m_clip ? box.clippedTo(*m_clip) : box;
    if (!m_inPiece)
        return reached;
    if (!reached.empty()) {
        m_piece.area = m_piece.area.unitedWith(reached);
        if (m_inPart)
            m_part.area = m_part.area.unitedWith(reached);
    }
    // Set even when the clip leaves nothing: the piece is then known to reach no pixels here,
    // which is not the same as unknown.
    m_piece.areaKnown = true;
    return reached.empty() ? PixelBox() : reached;
}

void FrameRecord::beginClip(const void* owner, const PixelBox& box, bool withinOuter)
{
    // The clip in force is saved with its owner, also when there is none, so that endClip can
    // bring back exactly that state.
    m_clipsFound.emplace_back(owner, m_clip);
    // One pixel wider on each side, so 10 to 20 becomes 9 to 21. Without withinOuter the new clip
    // replaces the outer one and may reach beyond it.
    const PixelBox widened{box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
    m_clip = withinOuter && m_clip ? widened.clippedTo(*m_clip) : widened;
}

// Looks for the owner's latest clip and brings back the one in force before it, so clips should
// end in the reverse order of their beginning. An unknown owner changes nothing.
void FrameRecord::endClip(const void* owner)
{
    for (auto found = m_clipsFound.rbegin(); found != m_clipsFound.rend(); ++found) {
        if (found->first == owner) {
            m_clip = found->second;
            // The base of a reverse iterator points one element further on, hence the step before
            // the conversion.
            m_clipsFound.erase(std::next(found).base());
            return;
        }
    }
}

void FrameRecord::touchNothing()
{
    if (m_inPiece)
        m_piece.areaKnown = true;
}

// looksOf counts such a piece for every box, wherever its own pixels are.
void FrameRecord::keepState()
{
    if (m_inPiece)
        m_piece.keepsState = true;
}

// Both indices must be in range. The cheap comparisons come first, and the size check keeps memcmp
// within both pieces; the bytes decide in the end, so equal hashes alone never make two pieces the
// same.
bool FrameRecord::samePiece(size_t index, const FrameRecord& other, size_t otherIndex) const
{
    const Piece& mine = m_pieces[index];
    const Piece& theirs = other.m_pieces[otherIndex];
    const size_t size = mine.end - mine.begin;
    if (mine.spoiled || theirs.spoiled)
        return false;
    return mine.hash == theirs.hash && size == theirs.end - theirs.begin && mine.area == theirs.area &&
           mine.areaKnown == theirs.areaKnown && mine.keepsState == theirs.keepsState &&
           std::memcmp(m_bytes.data() + mine.begin, other.m_bytes.data() + theirs.begin, size) == 0;
}

bool FrameRecord::samePart(size_t index, const FrameRecord& other, size_t otherIndex) const
{
    const Part& mine = m_parts[index];
    const Part& theirs = other.m_parts[otherIndex];
    const size_t size = mine.end - mine.begin;
    return mine.hash == theirs.hash && size == theirs.end - theirs.begin && mine.area == theirs.area &&
           std::memcmp(m_bytes.data() + mine.begin, other.m_bytes.data() + theirs.begin, size) == 0;
}

// Areas and part counts may differ: this finds the same piece with other parts, whose pixels
// FrameDamage then compares one by one. A piece without parts never qualifies.
bool FrameRecord::sameOutsideParts(size_t index, const FrameRecord& other, size_t otherIndex) const
{
    const Piece& mine = m_pieces[index];
    const Piece& theirs = other.m_pieces[otherIndex];
    if (mine.spoiled || theirs.spoiled || mine.partCount == 0 || theirs.partCount == 0 || mine.ownHash != theirs.ownHash ||
        mine.ownSize != theirs.ownSize || mine.keepsState != theirs.keepsState)
        return false;
    return outsideParts(mine) == other.outsideParts(theirs);
}

std::vector<unsigned char> FrameRecord::outsideParts(const Piece& piece) const
{
    std::vector<unsigned char> bytes;
    size_t from = piece.begin;
    for (size_t part = piece.firstPart; part < piece.firstPart + piece.partCount; ++part) {
        bytes.insert(bytes.end(), m_bytes.begin() + long(from), m_bytes.begin() + long(m_parts[part].begin));
        from = m_parts[part].end;
    }
    bytes.insert(bytes.end(), m_bytes.begin() + long(from), m_bytes.begin() + long(piece.end));
    return bytes;
}

// Whatever lies before, between and after the pieces, in order; without pieces, all the bytes.
std::vector<unsigned char> FrameRecord::settingsBytes() const
{
    std::vector<unsigned char> bytes;
    size_t from = 0;
    for (const Piece& piece : m_pieces) {
        bytes.insert(bytes.end(), m_bytes.begin() + long(from), m_bytes.begin() + long(piece.begin));
        from = piece.end;
    }
    bytes.insert(bytes.end(), m_bytes.begin() + long(from), m_bytes.end());
    return bytes;
}

// One number per box for what the frame draws in it, alike for frames that draw alike there. 0
// means unknown: an empty box, an incomparable record or a spoiled piece that counts for the box.
std::vector<uint64_t> FrameRecord::looksOf(const std::vector<PixelBox>& boxes) const
{
    std::vector<uint64_t> looks(boxes.size(), 0);
    if (!m_comparable || std::all_of(boxes.begin(), boxes.end(), [](const PixelBox& box) { return box.empty(); }))
        return looks;
    const std::vector<unsigned char> settings = settingsBytes();
    const uint64_t settingsHash = XXH64(settings.data(), settings.size(), 0);
    std::vector<uint64_t> words;
    for (size_t at = 0; at < boxes.size(); ++at) {
        const PixelBox& box = boxes[at];
        if (box.empty())
            continue;
        words.assign({settingsHash, uint64_t(settings.size()), uint64_t(uint32_t(box.x0)), uint64_t(uint32_t(box.y0)),
                      uint64_t(uint32_t(box.x1)), uint64_t(uint32_t(box.y1))});
        bool known = true;
        for (const Piece& piece : m_pieces) {
            // The pieces a pass inside the box draws.
            if (piece.areaKnown && !piece.keepsState && !piece.area.meets(box))
                continue;
            if (piece.spoiled) {
                known = false;
                break;
            }
            // The hash of each piece stands for its bytes, so they are not read again. The flags
            // make 3 for a piece of known area that keeps state. Corners go through uint32_t, or a
            // negative y would fill the upper half that holds x.
            words.insert(words.end(), {piece.hash, uint64_t(piece.end - piece.begin),
                                       uint64_t(piece.areaKnown) | uint64_t(piece.keepsState) << 1,
                                       uint64_t(uint32_t(piece.area.x0)) << 32 | uint32_t(piece.area.y0),
                                       uint64_t(uint32_t(piece.area.x1)) << 32 | uint32_t(piece.area.y1)});
        }
        if (known)
            looks[at] = std::max<uint64_t>(XXH64(words.data(), words.size() * sizeof(uint64_t), 0), 1);
    }
    return looks;
}

bool FrameRecord::sameSettings(const FrameRecord& other) const
{
    return m_frameBox == other.m_frameBox && settingsBytes() == other.settingsBytes();
}

}  // namespace engine
