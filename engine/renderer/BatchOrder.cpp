/*
 * Groups a batch's commands into runs, each one draw call, while commands that meet keep their
 * order. add and addShared both go through place, which walks back from the latest run, asking
 * takes whether the run accepts the command and clearOf whether the command may slip in before it.
 * Boxes are indexed by command, while states and runs are parallel vectors indexed by run, so
 * those two must grow and be cleared together.
 */
#include "engine/renderer/BatchOrder.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// How many runs back a command looks for its material: enough for the
// pictures and labels of a window's panels, few enough to stay cheap for
// long lists.
constexpr size_t kLookBack = 32;
// World units about each box: a shared edge or a rounding of the projection
// never lets two commands reach the same pixel unnoticed.
constexpr float kMargin = 1;

}  // namespace

const BatchOrder::Box BatchOrder::kEverywhere = {-std::numeric_limits<float>::infinity(),
                                                 -std::numeric_limits<float>::infinity(),
                                                 std::numeric_limits<float>::infinity(),
                                                 std::numeric_limits<float>::infinity()};

// The margin widens this box alone, so a gap of up to 1 counts as meeting: x from 0 to 10 meets
// 10.5 to 20 but not 11.5 to 20.
bool BatchOrder::Box::meets(const Box& other) const
{
    return x0 - kMargin <= other.x1 && other.x0 <= x1 + kMargin && y0 - kMargin <= other.y1 &&
           other.y0 <= y1 + kMargin;
}

bool BatchOrder::clearOf(size_t run, const Box& box) const
{
    // The united box is a cheap first test; it may cover gaps, so a hit is checked against each
    // command.
    if (!m_states[run].box.meets(box))
        return true;
    return std::none_of(m_runs[run].begin(), m_runs[run].end(),
                        [&](size_t command) { return m_boxes[command].meets(box); });
}

void BatchOrder::add(uint32_t material, bool batchable, const Box& box)
{
    place(material, batchable, false, 0, box);
}

void BatchOrder::addShared(unsigned int texture, const Box& box)
{
    place(0, true, true, texture, box);
}

void BatchOrder::setTextureLimit(size_t limit)
{
    m_textureLimit = std::min(std::max<size_t>(limit, 1), MAX_TEXTURES);
}

size_t BatchOrder::unitOf(size_t run, unsigned int texture) const
{
    const RunState& state = m_states[run];
    if (texture == 0)
        return MAX_TEXTURES;
    // An absent texture gives textureCount, which place uses as the next free unit.
    return size_t(std::find(state.textures.begin(), state.textures.begin() + long(state.textureCount), texture) -
                  state.textures.begin());
}

bool BatchOrder::takes(const RunState& run, uint32_t material, bool shared, unsigned int texture) const
{
    if (!run.batchable || run.shared != shared)
        return false;
    if (!shared)
        return run.material == material;
    const auto end = run.textures.begin() + long(run.textureCount);
    // Plain colour fits even a full run, as it takes up no unit.
    return texture == 0 || run.textureCount < m_textureLimit || std::find(run.textures.begin(), end, texture) != end;
}

void BatchOrder::place(uint32_t material, bool batchable, bool shared, unsigned int texture, const Box& box)
{
    const size_t command = m_boxes.size();
    m_boxes.push_back(box);
    size_t target = m_runs.size();
    if (batchable) {
        // With 40 runs, only 39 down to 8 are tried.
        const size_t oldest = m_runs.size() > kLookBack ? m_runs.size() - kLookBack : 0;
        for (size_t run = m_runs.size(); run-- > oldest;) {
            // Asked before clearOf: joining a run appends after its commands, so overlapping them
            // keeps the order.
            if (takes(m_states[run], material, shared, texture)) {
                target = run;
                break;
            }
            if (!clearOf(run, box))
                break;
        }
    }
    if (target == m_runs.size()) {
        m_runs.emplace_back();
        m_states.push_back({material, batchable, shared, box, {}, 0});
    } else {
        Box& united = m_states[target].box;
        united = {std::min(united.x0, box.x0), std::min(united.y0, box.y0), std::max(united.x1, box.x1),
                  std::max(united.y1, box.y1)};
    }
    RunState& state = m_states[target];
    if (shared && texture != 0 && unitOf(target, texture) == state.textureCount)
        state.textures[state.textureCount++] = texture;
    m_runs[target].push_back(command);
}

void BatchOrder::clear()
{
    m_boxes.clear();
    m_states.clear();
    m_runs.clear();
}

}  // namespace engine
