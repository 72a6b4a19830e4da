#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/AverageOverlay.h"

#include <memory>

// An average overlay over a calculator of its own class, which it makes (or
// is given new) and keeps.
template <class Calculator>
class CalculatorOverlay : public AverageOverlay {
protected:
    CalculatorOverlay(int type, const CycleRule& rule, Calculator* calculator = new Calculator())
        : AverageOverlay(type, rule, std::unique_ptr<IndicatorCalculator>(calculator)), m_calculator(calculator)
    {
    }

    Calculator& calculator() const { return *m_calculator; }

private:
    // Owned by the base.
    Calculator* m_calculator;
};
