/*
 * Fills rows from quote items and keeps them in step with the quote model, the skin and the colour
 * setting. rebuild() reads the model and hands each quote to updateItem or addItem, which write
 * the texts, store the key as the row's user data and cache the item under it. applySkin() later
 * finds the item by that key and paints the row without asking the model. Separately, the wheel
 * sets a velocity and a number of steps, and the smooth-scroll timer uses them up one by one.
 */
#include "floater/ui/CQuotesUI.h"

#include "floater/data/QuorvanData.h"
#include "floater/data/QuotesManager.h"
#include "floater/ui/PaintManager.h"
#include "floater/ui/SkinArchive.h"
#include "floater/util/TextConversion.h"
#include "floater/util/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using floater::kit::Control;
using floater::kit::KitEvent;

namespace {

constexpr const char* kRowLayout = "skin2/quote_list_item.xml";

// The icon is not filled here, so fillRow leaves the row's picture alone for quotes from the
// model.
QuoteItem itemFromRow(const QuoteRow& quote, const std::string& key)
{
    QuoteItem item;
    item.rising = quote.rising ? 1 : 0;
    item.key = utf8ToWide(key);
    item.name = utf8ToWide(quote.name);
    item.priceText = utf8ToWide(quote.priceText);
    item.percentText = utf8ToWide(quote.percentText);
    return item;
}

void addStyle(Control* control, unsigned style)
{
    // The bits are added to the present style, so what the layout set stays.
    if (control)
        control->setTextStyle(control->getTextStyle() | style);
}

}  // namespace

CQuotesUI::CQuotesUI(floater::kit::PaintManager* manager) : m_paintManager(manager)
{
    setManager(manager);
}

bool CQuotesUI::isRow(const Control* item)
{
    return item && item->getClass() == "ListContainerElement";
}

// A control the row layout lacks is skipped. The name written here is provisional: setCodeName,
// called later by addItem and updateItem, decides what codeName shows.
void CQuotesUI::fillRow(const QuoteItem& item, Control* row)
{
    if (Control* code = row->findControl("codeName")) {
        addStyle(code, floater::kit::kTextVCenter);
        code->setText(item.name);
    }
    if (Control* price = row->findControl("quotesName")) {
        addStyle(price, floater::kit::kTextRight | floater::kit::kTextVCenter);
        price->setText(item.priceText);
    }
    if (Control* percent = row->findControl("percentName")) {
        addStyle(percent, floater::kit::kTextCenter | floater::kit::kTextVCenter);
        percent->setText(item.percentText);
        percent->setTextColor(0xFFFFFFFF);
    }
    Control* icon = row->findControl("codeIcon");
    if (icon && !item.icon.empty())
        icon->setBkImage(wideToUtf8(item.icon));
}

void CQuotesUI::addItem(const QuoteItem& item)
{
    // The layout is parsed once and serves later rows too. If reading it fails, no row is added
    // and the next item tries again.
    if (!m_rowBuilder.isParsed()) {
        std::string layout;
        if (!floater::kit::SkinArchive::read(kRowLayout, &layout) || !m_rowBuilder.parse(layout))
            return;
    }
    Control* row = m_rowBuilder.create(m_paintManager);
    if (!row)
        return;
    fillRow(item, row);
    row->setFixedHeight(kRowHeight);
    const int index = getCount();
    if (!add(row)) {
        // A refused row, such as one of another class than ListContainerElement, has no owner but
        // this method.
        delete row;
        return;
    }
    // The count taken before the add is the index of the new last row.
    row = getItemAt(index);
    row->setUserData(item.key);
    m_itemCache[item.key] = item;
    setRowColors(row, item.rising != 0);
    setCodeName(item, row);
}

void CQuotesUI::updateItemByKey(const QuoteItem& item)
{
    // An unknown or empty key gives a null row, and updateItem then changes neither list nor
    // cache.
    updateItem(item, findItem(item.key));
}

void CQuotesUI::updateItem(const QuoteItem& item, Control* row)
{
    if (!row)
        return;
    m_itemCache[item.key] = item;
    fillRow(item, row);
    // rebuild() reuses rows by position, so the row may have stood for another key until now.
    row->setUserData(item.key);
    setRowColors(row, item.rising != 0);
    setCodeName(item, row);
}

Control* CQuotesUI::findItem(const std::wstring& key) const
{
    if (key.empty())
        return nullptr;
    for (int i = 0; i < getCount(); ++i)
        if (getItemAt(i)->getUserData() == key)
            return getItemAt(i);
    return nullptr;
}

void CQuotesUI::rebuild()
{
    QuotesManager* quotes = QuotesManager::getInstance();
    const std::vector<std::string> keys = quotes->getCurrentKeys();
    const int n = getCount();
    const int k = static_cast<int>(keys.size());
    if (k == 0) {
        removeAll();
        return;
    }
    // Rows are matched by position, not by key. With 5 rows and 3 keys, rows 0 to 2 are updated
    // and 4 and 3 removed; with 2 rows and 4 keys, rows 0 and 1 are updated and keys 2 and 3
    // appended.
    for (int i = 0; i < std::min(n, k); ++i) {
        const QuoteRow* quote = quotes->findQuote(keys[static_cast<size_t>(i)]);
        if (quote)
            updateItem(itemFromRow(*quote, keys[static_cast<size_t>(i)]), getItemAt(i));
    }
    // Going backwards keeps the indexes of the rows still to be removed valid.
    for (int i = n - 1; i >= k; --i)
        removeAt(i);
    for (int i = n; i < k; ++i) {
        const QuoteRow* quote = quotes->findQuote(keys[static_cast<size_t>(i)]);
        if (quote)
            addItem(itemFromRow(*quote, keys[static_cast<size_t>(i)]));
    }
    applySkin();
}

void CQuotesUI::setRowColors(Control* row, bool rising)
{
    if (!row)
        return;
    QuorvanData* data = QuorvanData::getInstance();
    const bool inverted = data->getInverseColor();
    // Any skin number but 0 counts as light.
    const bool light = data->getSkin() != 0;
    // Without inversion a rising quote is red and a falling one green; inversion swaps them. The
    // badges follow the same test, so one of the two is visible at a time.
    const uint32_t priceColor = rising == inverted ? kGreen : kRed;
    if (Control* green = row->findControl("greenBg"))
        green->setVisible(rising == inverted);
    if (Control* red = row->findControl("redBg"))
        red->setVisible(rising != inverted);
    if (Control* code = row->findControl("codeName"))
        code->setTextColor(light ? 0xFF3D3E3F : 0xFFE2E4E7);
    if (Control* price = row->findControl("quotesName"))
        price->setTextColor(priceColor);
    if (Control* percent = row->findControl("percentName"))
        percent->setTextColor(0xFFFFFFFF);
    if (Control* line = row->findControl("lineB"))
        line->setBkColor(light ? 0xFFE2E4E7 : 0xFF323845);
}

void CQuotesUI::setCodeName(const QuoteItem& item, Control* row)
{
    Control* code = row ? row->findControl("codeName") : nullptr;
    if (!code)
        return;
    addStyle(code, floater::kit::kTextVCenter);
    // Language 1 shows the quote's name; the others show the first part that splitAtLastDot makes
    // of the key.
    if (QuorvanData::getInstance()->getLanguage() == 1) {
        code->setText(item.name);
        return;
    }
    std::wstring before;
    std::wstring after;
    splitAtLastDot(item.key, before, after);
    code->setText(before);
}

void CQuotesUI::enableScrollBar(bool vertical, bool horizontal)
{
    m_scrollBarEnabled = vertical;
    // The base call comes first, because setScrollBarImages does nothing while there is no
    // vertical bar.
    ListUI::enableScrollBar(vertical, horizontal);
    setScrollBarImages();
}

void CQuotesUI::showScrollBar(bool show, bool)
{
    m_scrollBarShown = show;
    setScrollBarImages();
}

void CQuotesUI::setScrollBarImages()
{
    if (!hasVerticalScrollBar())
        return;
    // The skin number selects the files: skin 1 takes thumbnormalimage_1.png for the thumb and
    // bknormalimage_1.png for the track.
    const int skin = QuorvanData::getInstance()->getSkin();
    floater::kit::ScrollBarImages images{
        wideToUtf8(formatWString(L"thumbnormalimage_%d.png", skin)),
        wideToUtf8(formatWString(L"thumbhotimage_%d.png", skin)),
        wideToUtf8(formatWString(L"thumbpushedimage_%d.png", skin)),
        wideToUtf8(formatWString(L"bknormalimage_%d.png", skin))};
    // A hidden thumb melts into the track.
    if (!m_scrollBarShown)
        images.thumbNormal = images.thumbHot = images.thumbPushed = images.track;
    ListUI::setScrollBarImages(images);
}

bool CQuotesUI::add(Control* item)
{
    // On false the item was not taken, and the caller still owns it.
    return isRow(item) && ListUI::add(item);
}

bool CQuotesUI::addAt(Control* item, int index)
{
    return isRow(item) && ListUI::addAt(item, index);
}

bool CQuotesUI::remove(Control* item)
{
    return isRow(item) && ListUI::remove(item);
}

bool CQuotesUI::removeAt(int index)
{
    return isRow(getItemAt(index)) && ListUI::removeAt(index);
}

void CQuotesUI::removeAll()
{
    ListUI::removeAll();
    m_itemCache.clear();
}

void CQuotesUI::applySkin()
{
    setScrollBarImages();
    for (int i = 0; i < getCount(); ++i) {
        Control* row = getItemAt(i);
        const auto cached = m_itemCache.find(row->getUserData());
        // A row without a cached item keeps its present colours and text.
        if (cached == m_itemCache.end())
            continue;
        setRowColors(row, cached->second.rising != 0);
        setCodeName(cached->second, row);
    }
}

int CQuotesUI::currentStep() const
{
    // No glide is set up, and the division below needs a total above 0.
    if (m_totalSteps == 0)
        return 0;
    const double share = static_cast<double>(m_remainingSteps) / static_cast<double>(m_totalSteps);
    return static_cast<int>(square(share) * m_velocity);
}

void CQuotesUI::stopGlide()
{
    // With all three at 0 the next wheel turn starts from rest.
    m_velocity = m_totalSteps = m_remainingSteps = 0;
    if (m_paintManager)
        m_paintManager->killTimer(this, TIMER_SMOOTH_SCROLL);
}

void CQuotesUI::doEvent(const KitEvent& event)
{
    // With the mouse disabled, events other than timers go straight to Control, past the list's
    // own handling; a running glide still plays on.
    const bool mouse = event.type != KitEvent::Timer;
    if (!m_mouseEnabled && mouse) {
        Control::doEvent(event);
        return;
    }
    if (event.type == KitEvent::Timer && event.wParam == TIMER_SMOOTH_SCROLL) {
        if (m_remainingSteps > 0) {
            --m_remainingSteps;
            const int step = currentStep();
            const floater::kit::KitPoint pos = getScrollPos();
            // A positive step moves towards the top and ends at 0, a negative one towards the end
            // of the range. A step of 0 fails both tests, so the glide stops once the speed rounds
            // down to nothing. At velocity 8 with 10 steps, the first ticks move 6, 5 and 3.
            if ((step > 0 && pos.y != 0) || (step < 0 && pos.y != getScrollRange().y)) {
                setScrollPos({pos.x, pos.y - step});
                return;
            }
        }
        stopGlide();
        return;
    }
    if (event.type == KitEvent::ScrollWheel) {
        // Read before m_velocity changes, since the step is computed from it.
        const int current = currentStep();
        // A turn against the glide pushes harder, 12 instead of 8, so that it reverses quickly: a
        // glide down at a current step of -6 becomes 6 upwards.
        if (event.wParam == 0)
            m_velocity = current + (m_velocity >= 0 ? 8 : 12);
        else if (event.wParam == 1)
            m_velocity = current - (m_velocity <= 0 ? 8 : 12);
        // The limit of 100 also bounds the glide to 5 * 10 = 50 steps of 50 ms. A velocity of 14
        // gives 5 * 3 = 15 steps.
        m_velocity = std::clamp(m_velocity, -100, 100);
        m_totalSteps = m_remainingSteps = 5 * static_cast<int>(std::sqrt(std::abs(m_velocity)));
        if (m_paintManager)
            m_paintManager->setTimer(this, TIMER_SMOOTH_SCROLL, 50);
        if (m_scrollBarEnabled && !m_scrollBarShown)
            showScrollBar(true, false);
        return;
    }
    ListUI::doEvent(event);
}
