#pragma once

#include "installer/skin/SkinControlWindow.h"

#include <vector>

// A slider painted from pictures: a background, the trace left of the
// thumb, and the thumb (a picture, or a strip of three frames: normal, hot,
// pressed). A press on the track moves the thumb there; the thumb drags.
class CSkinSliderCtrl : public SkinControlWindow {
public:
    ~CSkinSliderCtrl() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    void paint(cairo_t* target) override;

    void setRange(int minimum, int maximum);
    // Clamped to the range; the thumb follows. Nothing changes with an
    // empty range or track.
    void setValue(int value);
    // The value at a pointer position along the track, then set.
    void setValueAt(int x, int y);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int value() const { return m_value; }
    bool vertical() const { return m_vertical; }
    bool pressed() const { return m_pressed; }
    bool dragging() const { return m_dragging; }
    const std::vector<int>& ticks() const { return m_ticks; }
    int tickFrequency() const { return m_tickFrequency; }
    SkinRect thumbRect() const;
    SkinRect trackRect() const;

protected:
    void handleEvent(const SkinEvent& event) override;

private:
    // The thumb's size from a picture (a third of a strip's width).
    void takeThumbSize(const CImageEx* image, int frames);
    int trackLength() const;
    bool onThumb(int x, int y) const;
    bool onTrack(int x, int y) const;

    CImageEx* m_background = nullptr;
    CImageEx* m_thumb = nullptr;
    CImageEx* m_disabled = nullptr;
    CImageEx* m_strip = nullptr;
    CImageEx* m_trace = nullptr;
    int m_thumbWidth = 0;
    int m_thumbHeight = 0;
    int m_offset = 0;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_vertical = false;
    bool m_pressed = false;
    bool m_dragging = false;
    std::vector<int> m_ticks;
    int m_tickFrequency = 1;
};
