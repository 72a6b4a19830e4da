#pragma once

#include "installer/skin/SkinControlWindow.h"

// A progress bar painted from pictures: the background, the filled part
// (the step picture squeezed into it) and a highlight that slides along it
// on timer 0.
class CSkinProgressCtrl : public SkinControlWindow {
public:
    static constexpr int FLOAT_TIMER = 0;
    static constexpr int FLOAT_PERIOD_MS = 100;
    static constexpr int FLOAT_STEP = 5;

    ~CSkinProgressCtrl() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    void paint(cairo_t* target) override;

    // The range as 16-bit values, as the bar keeps it.
    void setRange(int low, int high);
    void setPos(int pos);
    void setStep(int step) { m_step = step; }
    // Moves the position by the step, wrapping to the start past the end.
    void stepIt();
    int lower() const { return m_low; }
    int upper() const { return m_high; }
    int pos() const { return m_pos; }
    int step() const { return m_step; }
    bool vertical() const { return m_vertical; }
    int floatOffset() const { return m_floatOffset; }
    // One tick of the highlight.
    void advanceFloat();

protected:
    void handleEvent(const SkinEvent& event) override;

private:
    // The filled length along the bar's direction; 0 for an empty range.
    int fillLength() const;

    CImageEx* m_background = nullptr;
    CImageEx* m_stepImage = nullptr;
    CImageEx* m_floatImage = nullptr;
    int m_floatWidth = 0;
    int m_floatHeight = 0;
    int m_floatOffset = 0;
    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
    int m_step = 10;
    bool m_vertical = false;
};
