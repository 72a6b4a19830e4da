/*
 * Supplies the shared parts from which a bank statement page is put together. A derived page calls
 * initPage first, because the strip, the list and the rows take their width from the content size
 * set up there. It then adds its strip and list, fills the list with rows from newRow and names in
 * listenTo the event that redraws it. The close button and the bank's sign-out both end in
 * hidePanel, which also schedules the page's removal.
 */
#include "Classes/UIModule/Transaction/BankStatements/BankStatementPage.h"

#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace BankPanelKit;

namespace {

constexpr float kStripHeight = 36;
constexpr int kListZ = 1;

} // namespace

BankStatementPage::~BankStatementPage()
{
    // The listener's redraw callback may reach into the page, so it must not outlive it. A page
    // that never called listenTo has nothing to remove, and without director services there is no
    // dispatcher to ask.
    if (m_listener == nullptr)
        return;
    if (DirectorServices* director = getDirectorServices())
        director->getEventDispatcher()->removeEventListener(m_listener);
}

float BankStatementPage::getSideMargin() const
{
    return 20 * Quorvan::UIScale;
}

float BankStatementPage::getValueColumnOffset() const
{
    return 120 * Quorvan::UIScale;
}

float BankStatementPage::getRowHeight() const
{
    return 44 * Quorvan::UIScale;
}

std::string BankStatementPage::amountText(int64_t hundredths)
{
    // For example, 12350 hundredths come out as 123.5.
    return FormatDouble2(double(hundredths) * 0.01, true);
}

bool BankStatementPage::initPage(float width, float height, const std::string& titleKey)
{
    const float scale = Quorvan::UIScale;
    Size size(width * scale, height * scale);
    const float room = Director::getInstance()->getVisibleSize().height;
    // At scale 1 a page asked to be 600 high in a window of 605 becomes 595. Derived pages should
    // therefore lay out from getContentSize, not from the height they passed.
    if (room < size.height + 10 * scale)
        size.height = room - 10 * scale;
    return initFrame(size, titleKey, kCloseTag, [this](PanelButton* button) {
        if (takePress(button))
            hidePanel();
    });
}

Sprite* BankStatementPage::addHeaderStrip(float y)
{
    Sprite* strip = Sprite::create();
    if (strip == nullptr)
        return nullptr;
    strip->setTextureRect(Rect(0, 0, getContentSize().width, kStripHeight * Quorvan::UIScale));
    strip->setColor(skinColour(8));
    strip->setAnchorPoint(Vec2(0, 0.5f));
    strip->setPosition(0, y);
    addChild(strip);
    return strip;
}

bool BankStatementPage::addList(float viewHeight)
{
    const float scale = Quorvan::UIScale;
    // The cast drops the fraction: at scale 1.1 a row height of 48.4 reaches the list as 48.
    // getRowHeight is virtual, so an override changes both the list's step and the rows of newRow.
    m_list = MyScrollView::create(Size(getContentSize().width, viewHeight), unsigned(getRowHeight()));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(extension::ScrollView::Direction::VERTICAL);
    m_list->setAnchorPoint(Vec2::ZERO);
    m_list->setPosition(0, 10 * scale);
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    addChild(m_list, kListZ);
    return true;
}

void BankStatementPage::listenTo(const std::string& eventName, const std::function<void()>& redraw)
{
    // One pointer is kept and the destructor removes just that listener, so a page calls this
    // once.
    m_listener = listenInMainWindow(eventName, redraw);
}

ScrollViewItem* BankStatementPage::newRow() const
{
    ScrollViewItem* row = ScrollViewItem::create(Size(getContentSize().width, getRowHeight()));
    if (row == nullptr)
        return nullptr;
    row->setOpacity(0);
    row->setClickable(false);
    return row;
}

void BankStatementPage::addSeparator(Node* row, float x, float width, const Vec2& anchor)
{
    Sprite* line = Sprite::create();
    if (line == nullptr)
        return;
    // The line has no texture; its rect gives it the size and the colour below fills it. Its y of
    // 0 is the row's lower edge, and the anchor decides how it lies around that point.
    line->setTextureRect(Rect(0, 0, width, 1 * Quorvan::UIScale));
    line->setColor(skinColour(11));
    line->setAnchorPoint(anchor);
    line->setPosition(x, 0);
    line->setTag(kSeparatorTag);
    row->addChild(line);
}

void BankStatementPage::onBusinessLogout(EventCustom* /*event*/)
{
    hidePanel();
}
