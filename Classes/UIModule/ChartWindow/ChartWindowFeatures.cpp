/*
 * Holds the smaller features of a chart window: favourites, the alert flash, the background
 * picture, the window buttons and the tick panel. Each request is passed to the data store or
 * panel concerned, and dropped if that panel or the symbol is absent. The alert flash is the one
 * with a life of its own: a sprite kept in m_alertFlash that pulses, then clears that member and
 * removes itself after ten seconds.
 */
#include "Classes/UIModule/ChartWindow/ChartWindow.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartLeftPanel.h"
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/EmptyPercentage.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Sequence.h"

#include <string>

using namespace engine;

namespace {

constexpr int kAlertFlashZOrder = 999;
constexpr float kAlertFlashSeconds = 10;
constexpr float kFadeOutSeconds = 0.35f;
constexpr float kFadeInSeconds = 0.15f;
constexpr uint8_t kFlashOpacity = 150;
constexpr int kBackgroundPictures = 3;

}  // namespace

void ChartWindow::addFavorites(bool add)
{
    if (m_code.empty()) {
        APPLOG(applog::LOG_LEVEL_INFO, "ChartWindow addFavorites");
        return;
    }
    // The symbol is looked up by code and not taken from m_symbol, so this works from the code
    // alone; an unknown code changes nothing.
    StockInfo* symbol = StockData::getInstance()->getStockInfo(m_code);
    if (symbol == nullptr)
        return;
    if (add)
        FavoritesData::getInstance()->addFavorites(symbol, true);
    else
        FavoritesData::getInstance()->removeFavorites(symbol, false, true);
}

bool ChartWindow::isFavourite() const
{
    return m_symbol != nullptr && FavoritesData::getInstance()->isFavorite(m_symbol);
}

void ChartWindow::flashAlert()
{
    playEffectIfEnabled("res/audio/alert.mp3");
    // A new alert starts the flash again rather than stacking a second one.
    if (m_alertFlash != nullptr)
        m_alertFlash->removeFromParent();
    // The member is overwritten at once, so it does not keep pointing at the removed sprite; if no
    // sprite can be made, it stays null.
    m_alertFlash = Sprite::createWithSpriteFrameName("flashRect.png");
    if (m_alertFlash == nullptr)
        return;
    const Size& picture = m_alertFlash->getContentSize();
    const float width = m_klineView != nullptr ? m_klineView->getContentSize().width : getContentSize().width;
    // The picture is stretched separately each way: one of 100 by 50 over a width of 800 and a
    // height of 600 gets scales 8 and 12. A later layoutPanels() fits it to the view's size again.
    m_alertFlash->setScale(width / picture.width, getContentSize().height / picture.height);
    m_alertFlash->setAnchorPoint(Vec2::ZERO);
    m_alertFlash->setPosition(0, 0);
    addChild(m_alertFlash, kAlertFlashZOrder);
    // One pulse lasts 0.35 + 0.15 = 0.5 seconds, so about 20 of them fit into the ten seconds. It
    // repeats without end and stops when the sprite is removed.
    m_alertFlash->runAction(RepeatForever::create(
        Sequence::createWithTwoActions(FadeTo::create(kFadeOutSeconds, 0), FadeTo::create(kFadeInSeconds, kFlashOpacity))));
    // The callback compares against the sprite it was made for, so an old flash cannot clear the
    // pointer to a newer one.
    Sprite* flash = m_alertFlash;
    // The member is cleared before RemoveSelf runs, so it does not outlive the sprite.
    m_alertFlash->runAction(Sequence::create(DelayTime::create(kAlertFlashSeconds), CallFunc::create([this, flash]() {
                                                 if (m_alertFlash == flash)
                                                     m_alertFlash = nullptr;
                                             }),
                                             RemoveSelf::create(), nullptr));
}

void ChartWindow::setBackgroundImage()
{
    int tag = SettingData::getInstance()->backGroundTag.get();
    // A stored tag outside 0 to 2 falls back to the first picture: 3 loads chart_bg0.png.
    if (tag < 0 || tag >= kBackgroundPictures)
        tag = 0;
    if (m_background != nullptr)
        m_background->setTexture("res/bg/chart_bg" + std::to_string(tag) + ".png");
}

void ChartWindow::setWindowButtonsAllowed(bool allowed)
{
    // The flag is kept as well as passed on. The gauge works out its visibility again because the
    // permission has just changed.
    m_windowButtonsAllowed = allowed;
    if (m_leftPanel != nullptr)
        m_leftPanel->setTopButtonsAllowed(allowed);
    if (m_gauge != nullptr)
        m_gauge->refreshVisibility();
}

// This follows hovering and is separate from setWindowButtonsAllowed(); the left panel receives
// both states.
void ChartWindow::showWindowButtons(bool show)
{
    if (m_leftPanel != nullptr)
        m_leftPanel->setTopButtonsHovered(show);
    if (m_topPanel != nullptr)
        m_topPanel->setButtonsVisible(show);
}

void ChartWindow::updateTickPanel(const TickPanelList& first, const TickPanelList& second, uint32_t count)
{
    // The panel gets the ticks only as a complete set: if one of the four lists is empty, or the
    // count is 0, it keeps what it shows.
    if (m_rightPanel == nullptr || count == 0 || first.texts.empty() || first.numbers.empty() ||
        second.texts.empty() || second.numbers.empty())
        return;
    m_rightPanel->updateTicks(first, second, count);
}
