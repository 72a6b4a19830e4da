#pragma once

#include <cstddef>
#include <vector>

class KLineNode;

// The arithmetic of an indicator, apart from any window: bars in, per-bar
// values out, one vector per line indexed like the pane's bar vector. A bar
// is computed from the bars up to it and the values before it, so bars are
// computed strictly in order. Main thread.
class IndicatorCalculator {
public:
    explicit IndicatorCalculator(int lineCount);
    virtual ~IndicatorCalculator() = default;

    int getLineCount() const { return int(m_lines.size()); }
    // The number of bars with values.
    int getBarCount() const { return m_barCount; }
    const std::vector<float>& getLine(int line) const { return m_lines[std::size_t(line)]; }
    float getValue(int line, int index) const { return m_lines[std::size_t(line)][std::size_t(index)]; }

    void clear();
    // Every bar, from the first.
    void computeAll(const std::vector<KLineNode*>& bars);
    // The bar at the index, new or updated live: the bars before it that
    // have no values yet are computed first (all of them when the
    // calculator asks to restart), values beyond it are dropped, and the bar
    // itself is computed again from the values before it.
    void computeBar(const std::vector<KLineNode*>& bars, int index);

protected:
    // Writes the values of the bar at the index; every bar before it has
    // its values.
    virtual void computeAt(const std::vector<KLineNode*>& bars, int index) = 0;
    // Forgets what was kept beyond the values.
    virtual void onClear() {}
    // Bars from the index on are about to be computed again.
    virtual void onTruncate(int /*index*/) {}
    // Whether the values kept rest on bars that have changed since, so that
    // a live bar must be computed again from the first bar.
    virtual bool restartsFromFirstBar(const std::vector<KLineNode*>& /*bars*/) const { return false; }

    void setValue(int line, int index, float value) { m_lines[std::size_t(line)][std::size_t(index)] = value; }
    // The mean of the line's values of the `count` bars up to the index (at
    // least 1, all of them computed), summed in single precision.
    float averageOf(int line, int index, int count) const;

private:
    void resize(int count);

    std::vector<std::vector<float>> m_lines;
    int m_barCount = 0;
};
