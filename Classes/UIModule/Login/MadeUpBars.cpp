#include "Classes/UIModule/Login/MadeUpBars.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kBase = 1000;
constexpr int kBarSeconds = 60;

// Keeps values of 0 and more; a negative one becomes the smaller of its
// magnitude and 2 (it is clamped between 2 and its magnitude).
int positive(int value)
{
    const int magnitude = std::abs(value);
    return std::clamp(value, std::min(2, magnitude), std::max(2, magnitude));
}

}  // namespace

MadeUpBars::MadeUpBars(Random random) : m_random(std::move(random)) {}

MadeUpBars::~MadeUpBars()
{
    for (KLineNode* node : m_nodes)
        delete node;
}

void MadeUpBars::add()
{
    if (m_rising)
        m_level += m_random() % 3;
    else
        m_level += (-m_random()) % 2;
    if (m_random() % 5 == 1) {
        m_rising = !m_rising;
        // The turn starts a little beyond the last bar's low.
        if (!m_nodes.empty())
            m_level = int((m_rising ? -4.0f : 4.0f) + m_nodes.back()->low - kBase);
        else
            m_level = 2;
    }
    const int open = positive(m_level + kBase + m_random() % 10);
    const int close = positive(m_level + kBase + m_random() % 15);
    const int low = std::max(1, std::min(open, close) - m_random() % 10);
    const int high = positive(std::max(open, close) + m_random() % 10);
    const int volume = m_random() % 50 + 3;
    auto* node = new KLineNode(uint32_t(m_time), float(open), float(high), float(low), float(close),
                               uint64_t(volume), float(close), false);
    node->index = int32_t(m_nodes.size());
    m_nodes.push_back(node);
    m_time += kBarSeconds;
}
