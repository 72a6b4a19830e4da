/*
 * Works out which pixels of a window have to be drawn again by comparing the records of two
 * frames. An edit script over the pieces of both records gives those that went and those that
 * came; where a gone and a new piece differ only in their parts, a second script over the parts
 * narrows the damage further. The resulting boxes are clipped to the window, joined when near or
 * too many, and given up for the whole window when they cover too much of it. A separate step
 * chooses the boxes to copy to the screen.
 */
#include "engine/renderer/FrameDamage.h"

#include "engine/renderer/FrameRecord.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace engine {

namespace {

// Beyond this many unmatched pieces the frame is drawn whole: comparing
// further would cost more than it saves.
constexpr int kMaxEdits = 512;
// Boxes closer than this many pixels are drawn as one.
constexpr int kJoinDistance = 8;
// Damage over this share of the window draws the window whole.
constexpr double kWholeShare = 0.6;

// Indices into the two full sequences, not into the trimmed middle. They come out in descending
// order, since the script is walked from its end; with tooMany set, both lists are empty.
struct Diff {
    bool tooMany = false;
    std::vector<size_t> goneOld;
    std::vector<size_t> cameNew;
};

// The items of each sequence outside the longest common run of alike items
// (shortest edit script, greedy over diagonals): pieces of two records, or
// parts of two pieces.
Diff diffSequences(size_t oldCount, size_t newCount, const std::function<bool(size_t, size_t)>& same)
{
    Diff diff;
    size_t begin = 0;
    size_t oldEnd = oldCount;
    size_t newEnd = newCount;
    // Two frames mostly share their beginning and end, so trimming these first keeps the costly
    // search to the middle. For A B C against A X C only B and X remain, n = 1 and m = 1.
    while (begin < oldEnd && begin < newEnd && same(begin, begin))
        ++begin;
    while (oldEnd > begin && newEnd > begin && same(oldEnd - 1, newEnd - 1)) {
        --oldEnd;
        --newEnd;
    }
    const int n = int(oldEnd - begin);
    const int m = int(newEnd - begin);
    const auto alike = [&](int x, int y) { return same(begin + size_t(x), begin + size_t(y)); };
    // n + m edits always suffice (drop all old, add all new), so the search can only fail when
    // that sum is above kMaxEdits.
    const int limit = std::min(n + m, kMaxEdits);
    // Shifts diagonals, which may be negative, to valid indices. Diagonals from -(limit + 1) to
    // limit + 1 are read, hence the 2 * limit + 3 slots.
    const int offset = limit + 1;
    std::vector<int> furthest(size_t(2 * limit + 3), 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= limit && found < 0; ++d) {
        // The state before round d is kept for the way back. Round d writes only diagonals of d's
        // parity and reads the others, so this copy leads to the same choices as the search made.
        trace.push_back(furthest);
        for (int k = -d; k <= d; k += 2) {
            // Diagonal k is x - y. Coming from k + 1 adds a new item and keeps x; coming from k -
            // 1 drops an old item and moves x on by one. The start further along is taken.
            int x = (k == -d || (k != d && furthest[size_t(k - 1 + offset)] < furthest[size_t(k + 1 + offset)]))
                        ? furthest[size_t(k + 1 + offset)]
                        : furthest[size_t(k - 1 + offset)] + 1;
            int y = x - k;
            while (x < n && y < m && alike(x, y)) {
                ++x;
                ++y;
            }
            furthest[size_t(k + offset)] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) {
        diff.tooMany = true;
        return diff;
    }
    // Walks back from the end, one edit a round. For B against X, found is 2: round 2 came down
    // and reports X as new, round 1 reports B as gone, and both get the trimmed offset 1 added
    // back.
    int x = n;
    int y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& before = trace[size_t(d)];
        const int k = x - y;
        const bool cameDown =
            k == -d || (k != d && before[size_t(k - 1 + offset)] < before[size_t(k + 1 + offset)]);
        const int previousK = cameDown ? k + 1 : k - 1;
        const int previousX = before[size_t(previousK + offset)];
        const int previousY = previousX - previousK;
        if (cameDown)
            diff.cameNew.push_back(begin + size_t(previousY));
        else
            diff.goneOld.push_back(begin + size_t(previousX));
        x = previousX;
        y = previousY;
    }
    return diff;
}

// Both axes have to be within the distance. A box ending at x1 = 10 is near one starting at x0 =
// 18, but not near one starting at 19.
bool near(const PixelBox& a, const PixelBox& b)
{
    return a.x0 <= b.x1 + kJoinDistance && b.x0 <= a.x1 + kJoinDistance && a.y0 <= b.y1 + kJoinDistance &&
           b.y0 <= a.y1 + kJoinDistance;
}

}  // namespace

std::vector<PixelBox> FrameDamage::joined(std::vector<PixelBox> boxes)
{
    bool merged = true;
    // Starts over after every merge, because the larger box may now be near one that was passed
    // before.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                if (near(boxes[i], boxes[j])) {
                    boxes[i] = boxes[i].unitedWith(boxes[j]);
                    boxes.erase(boxes.begin() + long(j));
                    merged = true;
                }
            }
        }
    }
    while (boxes.size() > FrameDamage::MAX_BOXES) {
        size_t bestI = 0;
        size_t bestJ = 1;
        long long bestGrowth = std::numeric_limits<long long>::max();
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                // The pixels drawn needlessly if the two became one. It can be negative, when an
                // earlier union came to overlap another box, and such a pair is then taken first.
                const long long growth =
                    boxes[i].unitedWith(boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        boxes[bestI] = boxes[bestI].unitedWith(boxes[bestJ]);
        // bestJ is always above bestI, so erasing it leaves the united box in its place.
        boxes.erase(boxes.begin() + long(bestJ));
    }
    return boxes;
}

std::vector<PixelBox> FrameDamage::between(const FrameRecord& last, const FrameRecord& next, const PixelBox& window)
{
    const std::vector<PixelBox> whole{window};
    if (window.empty())
        return {};
    if (!last.isComparable() || !next.isComparable() || !last.sameSettings(next))
        return whole;
    // A piece that only changed its place in the drawing order comes out as both gone and new,
    // since the order decides what covers what.
    const Diff diff = diffSequences(last.pieces().size(), next.pieces().size(),
                                    [&](size_t x, size_t y) { return last.samePiece(x, next, y); });
    if (diff.tooMany)
        return whole;
    std::vector<PixelBox> boxes;
    const auto damage = [&](const PixelBox& area) {
        const PixelBox box = area.clippedTo(window);
        if (!box.empty())
            boxes.push_back(box);
    };
    // A piece that changed only in some of its parts (a chart whose newest
    // candle moved) damages only where those parts were and are. It is
    // paired with a gone piece of the same bytes outside its parts between
    // the same two unchanged pieces, in order, so that every pair stands
    // at one place in the drawing order.
    std::vector<size_t> goneOld = diff.goneOld;
    std::vector<size_t> cameNew = diff.cameNew;
    // The gap arithmetic below needs ascending order: an index less the changed pieces before it
    // is the number of unchanged ones before it.
    std::sort(goneOld.begin(), goneOld.end());
    std::sort(cameNew.begin(), cameNew.end());
    std::vector<bool> paired(goneOld.size(), false);
    const auto damageParts = [&](size_t lastIndex, size_t nextIndex) {
        const FrameRecord::Piece& before = last.pieces()[lastIndex];
        const FrameRecord::Piece& after = next.pieces()[nextIndex];
        const Diff parts = diffSequences(before.partCount, after.partCount, [&](size_t x, size_t y) {
            return last.samePart(before.firstPart + x, next, after.firstPart + y);
        });
        // The parts differ too much to compare, but the pair is still known: both areas are
        // damaged, not the window.
        if (parts.tooMany) {
            damage(before.area);
            damage(after.area);
            return;
        }
        for (size_t part : parts.goneOld)
            damage(last.parts()[before.firstPart + part].area);
        for (size_t part : parts.cameNew)
            damage(next.parts()[after.firstPart + part].area);
    };
    size_t nextGone = 0;
    for (size_t came = 0; came < cameNew.size(); ++came) {
        const size_t index = cameNew[came];
        const FrameRecord::Piece& piece = next.pieces()[index];
        if (!piece.areaKnown)
            return whole;
        // The unchanged pieces before it: the gap it lies in.
        const size_t gap = index - came;
        bool partly = false;
        for (size_t gone = nextGone; gone < goneOld.size() && !partly; ++gone) {
            const size_t lastIndex = goneOld[gone];
            // The gaps of the gone pieces never decrease, so none after this one can lie in the
            // wanted gap.
            if (lastIndex - gone > gap)
                break;
            if (lastIndex - gone == gap && last.pieces()[lastIndex].areaKnown &&
                next.sameOutsideParts(index, last, lastIndex)) {
                paired[gone] = true;
                partly = true;
                // Later pieces search only behind this one, so that pairs never cross. Gone pieces
                // that were passed over stay unpaired and damage their full area below.
                nextGone = gone + 1;
                damageParts(lastIndex, index);
            }
        }
        if (!partly)
            damage(piece.area);
    }
    for (size_t gone = 0; gone < goneOld.size(); ++gone) {
        if (paired[gone])
            continue;
        if (!last.pieces()[goneOld[gone]].areaKnown)
            return whole;
        damage(last.pieces()[goneOld[gone]].area);
    }
    boxes = joined(std::move(boxes));
    // Overlapping pixels count once for each box, as each box's pass draws them. In a window of
    // 1000 by 800 pixels, more than 480,000 damaged ones mean drawing it whole.
    long long damaged = 0;
    for (const PixelBox& box : boxes)
        damaged += box.area();
    if (double(damaged) > kWholeShare * double(window.area()))
        return whole;
    return boxes;
}

std::vector<PixelBox> FrameDamage::forShowing(const std::vector<PixelBox>& boxes, const PixelBox& window)
{
    PixelBox around;
    for (const PixelBox& box : boxes)
        around = around.unitedWith(box.clippedTo(window));
    // In a window of 1000 by 800 pixels, one box around them all is used up to 400,000 pixels. No
    // boxes, or a single one, are returned as they came.
    if (boxes.size() < 2 || around.empty() || 2 * around.area() > window.area())
        return boxes;
    return {around};
}

}  // namespace engine
