/*
 * Holds an indicator's per-bar values and fills them through the subclass's computeAt in rising
 * index order, either all afresh or from the first bar that needs it up to a live one.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

IndicatorCalculator::IndicatorCalculator(int lineCount) : m_lines(std::size_t(lineCount > 0 ? lineCount : 0)) {}

void IndicatorCalculator::clear()
{
    resize(0);
    onClear();
}

void IndicatorCalculator::computeAll(const std::vector<KLineNode*>& bars)
{
    clear();
    const int count = int(bars.size());
    resize(count);
    for (int i = 0; i < count; ++i)
        computeAt(bars, i);
}

void IndicatorCalculator::computeBar(const std::vector<KLineNode*>& bars, int index)
{
    if (index < 0 || index >= int(bars.size()))
        return;
    // With 10 bars computed, index 9 redoes bar 9 alone, while index 12 computes bars 10, 11 and
    // 12.
    int first = index < m_barCount ? index : m_barCount;
    if (restartsFromFirstBar(bars))
        first = 0;
    // Called before the resize, while the values about to be dropped can still be read.
    onTruncate(first);
    resize(index + 1);
    for (int i = first; i <= index; ++i)
        computeAt(bars, i);
}

float IndicatorCalculator::averageOf(int line, int index, int count) const
{
    float sum = 0;
    // The index must be at least count - 1, or the loop would start before the first bar.
    for (int i = index - count + 1; i <= index; ++i)
        sum += getValue(line, i);
    return sum / float(count);
}

void IndicatorCalculator::resize(int count)
{
    for (std::vector<float>& line : m_lines)
        line.resize(std::size_t(count), 0.0f);
    m_barCount = count;
}
