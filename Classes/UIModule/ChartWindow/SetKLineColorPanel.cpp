/*
 * Edits the three candle colours of a view through linked controls. Rows, sliders and picker lead
 * to applyColor, which updates the row's swatch, brings the sliders and picker into line if that
 * row is selected, and passes the colour to sendColour; that method picks the bound view or every
 * pane by m_allPanes. The swatches hold the popup's working colours: a slider move starts from the
 * selected one, and ticking the all-panes box sends all three. A view is bound by openFor or
 * setKLineView after init has built the parts, and hidePanel ends the popup's life.
 */
#include "Classes/UIModule/ChartWindow/SetKLineColorPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CandleColour.h"
#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/TickBox.h"
#include "Classes/UIModule/GeneralModule/InputPopupButtons.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/Color4F.h"
#include "engine/core/Ref.h"
#include "engine/extension/ControlColourPicker.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Slider.h"

#include <cstdio>

using namespace engine;
using engine::extension::Control;
using engine::extension::ControlColourPicker;
using engine::ui::Slider;
using engine::ui::Widget;

namespace {

constexpr float kFontSize = 14;
constexpr float kTitleHeight = 30;
constexpr int kResetZOrder = 100;
constexpr int kRowZOrder = 2;
constexpr uint8_t kAreaOpacity = 160;
constexpr uint8_t kSliderOpacity = 130;
// The slider range equals that of a colour byte, so a slider's percent is the component itself and
// needs no conversion.
constexpr int kColourLevels = 255;
constexpr float kLabelGap = 16;
constexpr const char* kNameChild = "name";
constexpr const char* kNumberChild = "number";
constexpr const char* kColourChild = "color";
constexpr const char* kMarkerChild = "show";
// Indexed by row, as are kRowY, the swatches and the view's candle colours. The order must stay
// that of kBuiltIn in reset.
constexpr const char* kRowKeys[SetKLineColorPanel::kRows] = {"barup", "bardown", "forecast2"};
constexpr const char* kSliderKeys[3] = {"colorR", "colorG", "colorB"};
constexpr float kRowY[SetKLineColorPanel::kRows] = {270, 210, 150};
constexpr float kSliderY[3] = {108, 82, 56};

// Returns a reference, so one function serves both to read and to write a component. Index 0 is
// red, 1 green and anything else blue, so callers must keep it within 0 to 2.
unsigned char& component(Color3B& colour, int index)
{
    return index == 0 ? colour.r : index == 1 ? colour.g : colour.b;
}

}  // namespace

SetKLineColorPanel* SetKLineColorPanel::create()
{
    auto* panel = new SetKLineColorPanel();
    return autoreleasedIf(panel, panel->init());
}

void SetKLineColorPanel::install()
{
    WorldNeighbours::candleColours = []() -> CandleColourPopup* { return create(); };
}

// initPanel comes first because addColourArea reads the content size, and applySkin comes last,
// when rows, sliders and box exist to take their colours. The popup then stays hidden until a view
// is bound.
bool SetKLineColorPanel::init()
{
    const float s = Quorvan::UIScale;
    if (!initPanel(SkinDataBase::getCurColor(7), Size(kWidth * s, kHeight * s), true))
        return false;
    setSwallowMode(kSwallowAll);
    addShadowFrame();
    setMaskShown(false);
    setAutoClose(false);
    setDraggable(true);
    setCloseOnOutside(true);
    addTitle(Size(kWidth * s, kTitleHeight * s), "colorSetting", true, kFontSize * s);
    if (addCloseButton([this](PanelButton* button) { onButton(button); }, kClose) == nullptr)
        return false;
    PanelButton* resetButton = InputPopupButtons::createSized(
        this, kReset, Vec2(340 * s, 25 * s), Size(90 * s, 30 * s), "reset",
        [this](PanelButton* button) { onButton(button); }, nullptr);
    if (resetButton == nullptr)
        return false;
    reorderChild(resetButton, kResetZOrder);
    if (!addColourArea() || !addRows())
        return false;
    // The box has its own callback instead of onButton, so it plays the click sound itself.
    m_allPanesButton = TickBox::create(Size(100 * s, 30 * s), "allApplications", kFontSize * s,
                                       [this](PanelButton*) {
                                           playEffectIfEnabled("res/audio/mouseHover.mp3");
                                           toggleAllPanes();
                                       });
    if (m_allPanesButton == nullptr)
        return false;
    m_allPanesButton->setAnchorPoint(Vec2(0, 0.5f));
    m_allPanesButton->setPosition(25 * s, 25 * s);
    addChild(m_allPanesButton, 1);
    addChildButton(m_allPanesButton);
    applySkin();
    setVisible(false);
    return true;
}

bool SetKLineColorPanel::addColourArea()
{
    const float s = Quorvan::UIScale;
    // At scale 1 the area is 380 - 81 = 299 high from y = 50, so it ends at 349, just clear of the
    // 30-point title. Its 280 points of width start at x = 200, where the rows end.
    const Size size(280 * s, getContentSize().height - 81 * s);
    m_area = Sprite::create();
    m_area->setTextureRect(Rect(0, 0, size.width, size.height));
    m_area->setAnchorPoint(Vec2(1, 0));
    m_area->setPosition(getContentSize().width, 50 * s);
    m_area->setOpacity(kAreaOpacity);
    addChild(m_area);
    m_picker = ControlColourPicker::create();
    if (m_picker == nullptr)
        return false;
    m_picker->setPosition(size.width / 2, 210 * s);
    m_picker->addTargetWithActionForControlEvents(
        this, extension::controlHandler(&SetKLineColorPanel::onPickerChanged), Control::EVENT_VALUE_CHANGED);
    m_area->addChild(m_picker);
    for (int i = 0; i < 3; ++i)
        if ((m_sliders[i] = addSlider(m_area, i, kSliderY[i] * s)) == nullptr)
            return false;
    return true;
}

// Makes one slider with its name on the left and its value on the right, both children of the
// slider so that they move with it. The child names are the keys by which getSliderValue and
// applySkin find them again.
Slider* SetKLineColorPanel::addSlider(Node* area, int index, float y)
{
    const float s = Quorvan::UIScale;
    Slider* slider = Slider::create();
    if (slider == nullptr)
        return nullptr;
    slider->loadBarTexture("sliderTrack.png", Widget::TextureResType::PLIST);
    slider->loadSlidBallTextures("sliderThumb.png", "", "", Widget::TextureResType::PLIST);
    slider->setMaxPercent(kColourLevels);
    slider->setOpacity(kSliderOpacity);
    slider->setAnchorPoint(Vec2(0, 0.5f));
    slider->setPosition(Vec2(70 * s, y));
    slider->setTag(index);
    slider->setTouchEnabled(true);
    slider->addEventListener([this](Ref* sender, Slider::EventType type) {
        if (type == Slider::EventType::ON_PERCENTAGE_CHANGED)
            onSliderChanged(static_cast<Slider*>(sender));
    });
    area->addChild(slider);
    const Size size = slider->getContentSize();
    LangLabelTTF* name = LangLabelTTF::create(kSliderKeys[index], Quorvan::MainFontFile, kFontSize * s);
    Label* number = Label::create("0", Quorvan::MainFontFile, kFontSize * s);
    if (name == nullptr || number == nullptr)
        return nullptr;
    name->setAnchorPoint(Vec2(1, 0.5f));
    name->setPosition(-kLabelGap * s, size.height / 2);
    slider->addChild(name, 1, kNameChild);
    number->setAnchorPoint(Vec2(0, 0.5f));
    number->setPosition(size.width + kLabelGap * s, size.height / 2);
    slider->addChild(number, 1, kNumberChild);
    return slider;
}

bool SetKLineColorPanel::addRows()
{
    const float s = Quorvan::UIScale;
    for (int row = 0; row < kRows; ++row) {
        PanelButton* button = PanelButton::createFrameButton("whiteFrame.png", Size(200 * s, 40 * s), SkinDataBase::getCurColor(3),
                                                              SkinDataBase::getCurColor(8));
        LangLabelTTF* name = LangLabelTTF::create(kRowKeys[row], Quorvan::MainFontFile, kFontSize * s);
        Scale9Sprite* colour = Scale9Sprite::createWithSpriteFrameName("popuMenuBg.png");
        Sprite* marker = Sprite::createWithSpriteFrameName("show.png");
        if (button == nullptr || name == nullptr || colour == nullptr || marker == nullptr)
            return false;
        button->setTag(row);
        button->setAnchorPoint(Vec2(0, 0.5f));
        button->setPosition(0, kRowY[row] * s);
        button->clickCallback = [this](PanelButton* pressed) {
            playEffectIfEnabled("res/audio/mouseHover.mp3");
            if (pressed != nullptr)
                selectRow(pressed->getTag());
        };
        name->setAnchorPoint(Vec2(0, 0.5f));
        name->setPosition(20 * s, 20 * s);
        button->addChild(name, 1, kNameChild);
        colour->setPreferredSize(Size(24 * s, 24 * s));
        colour->setPosition(140 * s, 20 * s);
        button->addChild(colour, 1, kColourChild);
        marker->setRotation(90);
        marker->setPosition(185 * s, 20 * s);
        button->addChild(marker, 1, kMarkerChild);
        addChild(button, kRowZOrder);
        addChildButton(button);
        // Stored only once the children are in place, which lets applySkin and getSwatchColour
        // fetch them by name without a null test.
        m_rows[row] = button;
    }
    return true;
}

Sprite* SetKLineColorPanel::swatch(int row) const
{
    return static_cast<Sprite*>(m_rows[row]->getChildByName(kColourChild));
}

Color3B SetKLineColorPanel::getSwatchColour(int row) const
{
    return swatch(row)->getColor();
}

Label* SetKLineColorPanel::getSliderValue(int component) const
{
    return static_cast<Label*>(m_sliders[component]->getChildByName(kNumberChild));
}

void SetKLineColorPanel::openFor(ChartPane* pane)
{
    // The cast gives null for a null pane as well as for one that is no ChartWindow, so both end
    // in the removal.
    auto* window = dynamic_cast<ChartWindow*>(pane);
    if (window != nullptr && window->getKLineView() != nullptr)
        setKLineView(window->getKLineView());
    else
        removeFromParent(); // nothing to colour: the unshown popup goes
}

void SetKLineColorPanel::setKLineView(DrawingKLine* view)
{
    // Bound before the loop, because sendColour and selectRow act on m_view. The pointer is
    // borrowed and must not be null here, and the view has to outlive the popup's use of it.
    m_view = view;
    // Only the first three of the view's colours are candle colours.
    for (int index = 0; index < kRows; ++index)
        applyColor(candleColourBytes(view->getCandleColor(index)), index, kAll);
    selectRow(0);
    showPanel();
}

void SetKLineColorPanel::applyColor(const Color3B& colour, int index, int mode)
{
    if (index >= 0 && index < kRows)
        swatch(index)->setColor(colour);
    // A colour for another row changes its swatch and the chart but leaves the sliders and picker
    // alone, since they belong to the selected row.
    if (index == m_selectedRow) {
        if (mode != kKeepSliders) {
            Color3B parts = colour;
            for (int i = 0; i < 3; ++i) {
                const int value = component(parts, i);
                m_sliders[i]->setPercent(value);
                // Room for three digits and the terminator, as a component is at most 255.
                char text[8];
                std::snprintf(text, sizeof text, "%d", value);
                getSliderValue(i)->setString(text);
            }
        }
        // A change that came from the picker is not written back to it, while the sliders still
        // follow.
        if (mode != kKeepPicker)
            m_picker->setColor(colour);
    }
    sendColour(colour, index);
}

void SetKLineColorPanel::sendColour(const Color3B& colour, int index)
{
    // The manager's call takes a colour with alpha, which Color3B lacks, so full opacity is filled
    // in.
    if (m_allPanes)
        ChartWindowManager::getInstance()->setCandleColor(Color4F::fromColor3B(colour, 1.0f), index);
    else if (m_view != nullptr)
        m_view->setCandleColor(colour, index);
}

void SetKLineColorPanel::selectRow(int row)
{
    // An unknown row is dropped, which keeps m_selectedRow a valid index for m_rows and the
    // swatches.
    if (row < 0 || row >= kRows)
        return;
    // Unlocked before the new row is locked: when both are the same row, as on opening, the other
    // order would leave it without its highlight.
    m_rows[m_selectedRow]->setHoverLocked(false);
    m_selectedRow = row;
    m_rows[row]->setHoverLocked(true);
    if (m_view == nullptr)
        return;
    applyColor(candleColourBytes(m_view->getCandleColor(row)), row, kAll);
}

void SetKLineColorPanel::onSliderChanged(Slider* slider)
{
    if (slider == nullptr || slider->getTag() < 0 || slider->getTag() > 2)
        return;
    // One component changes and the other two come from the swatch: with (200, 40, 40) selected,
    // slider 1 at 90 gives (200, 90, 40). The slider's maximum of 255 keeps the cast from
    // wrapping.
    Color3B colour = getSwatchColour(m_selectedRow);
    component(colour, slider->getTag()) = static_cast<unsigned char>(slider->getPercent());
    applyColor(colour, m_selectedRow, kAll);
}

void SetKLineColorPanel::onPickerChanged(Ref* /*sender*/, int /*controlEvent*/)
{
    applyColor(m_picker->getColor(), m_selectedRow, kKeepPicker);
}

void SetKLineColorPanel::toggleAllPanes()
{
    // Flipped first, since sendColour reads it to choose its target. Unticking sends nothing, so
    // the panes keep the colours they have.
    m_allPanes = !m_allPanes;
    TickBox::setTicked(m_allPanesButton, m_allPanes);
    if (!m_allPanes)
        return;
    for (int row = 0; row < kRows; ++row)
        sendColour(getSwatchColour(row), row);
}

void SetKLineColorPanel::reset()
{
    // The built-in colours are those of a new layout record.
    const ChartLayoutTemplate defaults;
    const Color4F kBuiltIn[kRows] = {defaults.barup, defaults.bardown, defaults.forecast2};
    for (int row = 0; row < kRows; ++row) {
        if (m_allPanes)
            ChartWindowManager::getInstance()->setCandleColor(kBuiltIn[row], row);
        else
            applyColor(candleColourBytes(kBuiltIn[row]), row, kAll);
    }
}

void SetKLineColorPanel::onButton(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (button == nullptr)
        return;
    if (button->getTag() == kClose)
        hidePanel();
    else if (button->getTag() == kReset)
        reset();
}

void SetKLineColorPanel::showPanel()
{
    PopuPanelBase::showPanel();
    m_picker->setEnabled(true);
}

void SetKLineColorPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    // The delay lets the button callback that called this return before the popup leaves its
    // parent, which may destroy it.
    runAction(Sequence::createWithTwoActions(DelayTime::create(kRemoveDelay), RemoveSelf::create()));
}

// The null tests let this run before init has made the area, rows, box or sliders. The swatches
// are left out on purpose of the skin colours: they show candle colours, which a skin change must
// not overwrite.
void SetKLineColorPanel::applySkin()
{
    PopuPanelBase::applySkin();
    const SkinColorRecord& colours = SkinDataBase::getInstance()->getCurSkinColor();
    if (m_area != nullptr)
        m_area->setColor(colours[8]);
    for (PanelButton* row : m_rows) {
        if (row == nullptr)
            continue;
        row->setSelectedImageColor(colours[8]);
        row->getChildByName(kNameChild)->setColor(colours[5]);
        row->getChildByName(kMarkerChild)->setColor(colours[5]);
    }
    if (m_allPanesButton != nullptr)
        if (LangLabelTTF* caption = TickBox::caption(m_allPanesButton))
            caption->setColor(colours[5]);
    for (Slider* slider : m_sliders) {
        if (slider == nullptr)
            continue;
        slider->getChildByName(kNameChild)->setColor(colours[5]);
        slider->getChildByName(kNumberChild)->setColor(colours[5]);
    }
}
