#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// A calculator whose bars carry a state from one to the next (sums,
// smoothed averages, a trend): the state at the end of every bar is kept, so
// that a live update of the newest bar starts again from the state the bar
// before it left, however often the bar changes.
template <class State>
class RunningStateCalculator : public IndicatorCalculator {
public:
    using IndicatorCalculator::IndicatorCalculator;

    // The state at the end of the bar at the index.
    const State& getState(int index) const { return m_states[std::size_t(index)]; }

protected:
    // Advances the state over the bar at the index and writes its values.
    virtual void step(const std::vector<KLineNode*>& bars, int index, State& state) = 0;

    void computeAt(const std::vector<KLineNode*>& bars, int index) override
    {
        State state = index > 0 ? m_states[std::size_t(index - 1)] : State{};
        step(bars, index, state);
        m_states.resize(std::size_t(index));
        m_states.push_back(state);
    }
    void onClear() override { m_states.clear(); }
    void onTruncate(int index) override
    {
        if (std::size_t(index) < m_states.size())
            m_states.resize(std::size_t(index));
    }

private:
    std::vector<State> m_states;
};
