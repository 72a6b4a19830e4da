/*
 * Computes the four averages of a bar directly from its window of closes, with no state carried
 * between bars, and stores 0 on every line where the window is incomplete.
 */
#include "Classes/UIModule/ChartWindow/Indicator/WMACalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

void WMACalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    const int n = m_cycle;
    float averages[kLines] = {0, 0, 0, 0};
    // The first test matters only for N = 1, where bar 0 would otherwise pass.
    if (index > 0 && index >= n - 1) {
        auto close = [&bars](int i) { return bars[size_t(i)]->close; };
        const int first = index - n + 1;
        float older = 0;
        float linear = 0;
        float linearWeight = 0;
        float square = 0;
        float squareWeight = 0;
        // For closes 10, 11, 13 and N = 3, the linear sum is 71 over 6 and the square sum 171 over
        // 14.
        for (int k = 1; k <= n; ++k) {
            const float price = close(first + k - 1);
            if (k < n)
                older += price;
            linear += float(k) * price;
            linearWeight += float(k);
            square += float(k * k) * price;
            squareWeight += float(k * k);
        }
        float pairs = 0;
        float pairWeight = 0;
        for (int k = 1; k < n; ++k) {
            // The same closes give 1 x 21 + 2 x 24 = 69; each pair holds two closes, so the
            // weights add to 6 and the average is 11.5.
            pairs += float(k) * (close(index - n + k) + close(index - n + k + 1));
            pairWeight += float(2 * k);
        }
        averages[0] = (2 * close(index) + older) / float(n + 1);
        averages[1] = linear / linearWeight;
        // Without pairs the weight is 0 and must not divide.
        averages[2] = n > 1 ? pairs / pairWeight : close(index);
        averages[3] = square / squareWeight;
    }
    for (int line = 0; line < kLines; ++line)
        setValue(line, index, averages[line]);
}
