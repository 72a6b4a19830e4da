#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class KLineNode;

// The made-up one-minute bars of the start screen's chart: a price level
// around 1000 that drifts up or down and turns now and then, each bar a few
// points around it. The numbers come from one random source (the C
// library's rand() unless a test hands another). Owns its bars. Main thread
// only.
class MadeUpBars {
public:
    using Random = std::function<int()>;

    explicit MadeUpBars(Random random);
    ~MadeUpBars();
    MadeUpBars(const MadeUpBars&) = delete;
    MadeUpBars& operator=(const MadeUpBars&) = delete;

    // Appends one bar starting at the bar time, which then moves on a minute.
    void add();

    std::vector<KLineNode*>& nodes() { return m_nodes; }
    // The start (seconds) of the next bar.
    int64_t getTime() const { return m_time; }
    void setTime(int64_t seconds) { m_time = seconds; }
    int getLevel() const { return m_level; }
    bool isRising() const { return m_rising; }

private:
    Random m_random;
    std::vector<KLineNode*> m_nodes;
    int m_level = 1;
    bool m_rising = true;
    int64_t m_time = 0;
};
