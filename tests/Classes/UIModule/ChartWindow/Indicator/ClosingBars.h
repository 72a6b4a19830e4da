#pragma once

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace indicator_test {

// Bars of the given closes (and volumes, 0 where none is given), indexed
// from 0 and one minute apart; open, high and low around the close.
class ClosingBars {
public:
    explicit ClosingBars(const std::vector<float>& closes, const std::vector<uint64_t>& volumes = {})
    {
        for (size_t i = 0; i < closes.size(); ++i) {
            const float c = closes[i];
            auto node = std::make_unique<KLineNode>(uint32_t(1700000000 + 60 * i), c, c + 1, c - 1, c,
                                                    i < volumes.size() ? volumes[i] : 0, c, false);
            node->index = int(i);
            bars.push_back(node.get());
            m_owned.push_back(std::move(node));
        }
    }

    std::vector<KLineNode*> bars;

private:
    std::vector<std::unique_ptr<KLineNode>> m_owned;
};

}  // namespace indicator_test
