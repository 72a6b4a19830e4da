/*
 * Moves line settings between m_settings and the popup's controls and acts on its buttons. Values
 * go from the defaults or the indicator into m_settings and on into the controls; ok reads the
 * controls back and hands m_settings to the chart window or the indicator. The controls must have
 * been built before, since they are reached by line index.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSettingBase.h"

#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDefaults.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSettingLayout.h"
#include "Classes/UIModule/GeneralModule/CursorTextFieldNode.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/SelectColorNode.h"
#include "Classes/UIModule/GeneralModule/SelectLineWidthNode.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"

#include <cstdint>
#include <string>

namespace {

constexpr float kRefusalSeconds = 10;

// The leading digits of an input's text as a number; 0 for none.
int cycleOf(const std::string& text)
{
    int value = 0;
    for (char c : text) {
        // Stops at the first character that is not a digit, so "14.5" gives 14 and "abc" gives 0.
        // The limit ends the number after six significant digits, "1234567" giving 123456, which
        // keeps value far from overflow.
        if (c < '0' || c > '9' || value > 99999)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

int IndicatorSettingBase::initFormData(IndicatorBase* indicator)
{
    if (indicator == nullptr)
        return 0;
    // Set before the count check, so the popup stays in edit mode when loading fails and ok still
    // applies to this indicator.
    m_indicator = indicator;
    indicator->getLineSettings(m_settings);
    if (int(m_settings.size()) != getLineCount()) {
        APPLOG(applog::LOG_LEVEL_INFO, "Indicator setting init form data failed!");
        return -1;
    }
    fillForm();
    return getLineCount();
}

void IndicatorSettingBase::fillForm()
{
    if (getLineCount() < 1 || int(m_settings.size()) != getLineCount())
        return;
    for (size_t i = 0; i < m_settings.size(); ++i) {
        const IndicatorLineSetting& line = m_settings[i];
        m_colorChoices[i]->setColorIndex(line.colorIndex);
        // The chooser counts from 0 and the setting from 1: width 2 is choice 1, and readForm adds
        // the 1 back.
        m_widthChoices[i]->setLineWidth(int(line.lineWidth - 1));
        m_cycleInputs[i]->setText(std::to_string(m_settings[size_t(m_shownCycleLines[i])].day));
    }
}

void IndicatorSettingBase::readForm()
{
    // Lines the indicator could not give (logged when loaded) start from
    // the defaults that the form showed.
    if (int(m_settings.size()) != getLineCount())
        getIndicatorDefaultSettings(getIndicatorType(), m_settings);
    for (size_t i = 0; i < m_settings.size(); ++i) {
        IndicatorLineSetting& line = m_settings[i];
        line.setColorIndex(m_colorChoices[i]->getColorIndex());
        line.setWidth(float(m_widthChoices[i]->getLineWidth() + 1));
        line.day = int16_t(cycleOf(m_cycleInputs[i]->getText()));
    }
}

void IndicatorSettingBase::resetDefaults()
{
    getIndicatorDefaultSettings(getIndicatorType(), m_settings);
    fillForm();
}

void IndicatorSettingBase::applySettings()
{
    readForm();
    // A chart window takes precedence: once it is gone nothing is applied, even with an indicator
    // set.
    if (m_chartWindow != nullptr) {
        if (!chartWindowGone())
            m_chartWindow->addIndicator(getIndicatorType(), m_settings, 0);
    } else if (m_indicator != nullptr && !indicatorGone()) {
        m_indicator->initSetting(m_settings);
        m_indicator->computeAll();
        m_indicator->computePoints(0, 1.0f);
    }
}

// With the flag set the layout needs at least three lines. The third cycle must be below the first
// and no greater than the second: 12, 26 and 9 pass, while 12, 26 and 12 are refused with a tip.
bool IndicatorSettingBase::cyclesAccepted() const
{
    if (!(m_layout.flags & kCyclesChecked))
        return true;
    const int multiple = cycleOf(m_cycleInputs[0]->getText());
    const int space = cycleOf(m_cycleInputs[1]->getText());
    const int weight = cycleOf(m_cycleInputs[2]->getText());
    if (weight < multiple && weight <= space)
        return true;
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip("cycleNotBeLess", kRefusalSeconds);
    return false;
}

void IndicatorSettingBase::onButtonClick(PanelButton* sender)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (sender == nullptr)
        return;
    switch (sender->getTag()) {
    case kOkTag:
        // A refusal leaves the popup open with the input as typed.
        if (!cyclesAccepted())
            return;
        applySettings();
        hidePanel();
        break;
    case kCancelTag:
        hidePanel();
        break;
    case kResetTag:
        resetDefaults();
        break;
    default:
        break;
    }
}
