/*
 * Shows an order for a yes or no answer and keeps its detail line in step with incoming quotes.
 * show fills the fields from the request, then places and shows the dialog; an "updateAdvance"
 * event for the same symbol runs refreshDetail again. An answer goes through onAnswer to one of
 * two stored callbacks. s_current holds the open dialog and is what stops a second one.
 */
#include "Classes/UIModule/PopuPanel/TransactionConfirmation.h"

#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SilverContract.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/PopuPanel/OrderRequest.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"

#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

// The exchange whose prices refreshDetail writes with fixed formats instead of the symbol's own.
constexpr const char* kBankExchange = "ICBCM";

}  // namespace

// Set in show once the dialog is built; cleared by hidePanel, closeCurrent and the destructor,
// whichever comes first.
TransactionConfirmation* TransactionConfirmation::s_current = nullptr;

TransactionConfirmation* TransactionConfirmation::show(const OrderRequest& request, const Size& size,
                                                       const Placement& place)
{
    if (s_current)
        return nullptr;
    auto* confirmation = new TransactionConfirmation();
    if (!autoreleasedIf(confirmation, confirmation->initConfirmation(size, request.text, request.detail)))
        return nullptr;
    // Taken only after a successful build, so a failed one does not block the next order.
    s_current = confirmation;
    confirmation->m_confirm = request.onConfirm;
    confirmation->m_cancel = request.onCancel;
    confirmation->m_symbolCode = request.fullKey;
    confirmation->m_marketOrder = request.market;
    confirmation->m_direction = request.buy;
    confirmation->m_limitPrice = request.price;
    // Must follow the assignments above: it reads the symbol, the side, the order kind and the
    // limit.
    confirmation->refreshDetail();

    if (place)
        place(confirmation, request.onMainWindow || !SettingData::getInstance()->miniWindowOpen.get());
    // The dimmer darkens the main window only.
    confirmation->setMaskShown(confirmation->isInMainWindow());
    confirmation->showPanel();
    confirmation->setCloseOnBankEvent(request.closeOnBankEvent);
    return confirmation;
}

void TransactionConfirmation::closeCurrent()
{
    // The pointer is tested here, and hidePanel itself clears it when it belongs to that dialog.
    if (s_current)
        s_current->hidePanel();
    s_current = nullptr;
}

bool TransactionConfirmation::initConfirmation(const Size& size, const std::string& text, const std::string& detail)
{
    // The base hands back a MessagePanel; the cast holds because this function is given to
    // initTradeConfirm by this class with itself as the target.
    const auto answer = [](MessagePanel* dialog, int tag) {
        static_cast<TransactionConfirmation*>(dialog)->onAnswer(tag);
    };
    if (!initTradeConfirm(size, text, detail, this, answer))
        return false;
    m_detail = detail;
    if (DirectorServices* director = getDirectorServices())
        m_quoteListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "updateAdvance", [this](EventCustom* event) { onAdvanceQuote(event); });
    return true;
}

TransactionConfirmation::~TransactionConfirmation()
{
    // The director may already be gone when the program ends, and the listener is null if the
    // build stopped early.
    DirectorServices* director = getDirectorServices();
    if (m_quoteListener && director)
        director->getEventDispatcher()->removeEventListener(m_quoteListener);
    if (s_current == this)
        s_current = nullptr;
}

void TransactionConfirmation::onAnswer(int tag)
{
    // A copy: the callback may end the confirmation's owner.
    const std::function<void()> callback = tag == kRightTag ? m_confirm : m_cancel;
    if (callback)
        callback();
}

void TransactionConfirmation::onAdvanceQuote(EventCustom* event)
{
    const auto* update = event ? static_cast<const AdvanceUpdate*>(event->getUserData()) : nullptr;
    // The event is shared by every symbol, so quotes of others are dropped here.
    if (update && !m_symbolCode.empty() && update->code == m_symbolCode)
        refreshDetail();
}

void TransactionConfirmation::refreshDetail()
{
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(m_symbolCode);
    if (!symbol)
        return;
    const double reference = symbol->quote.sidePrice(m_direction);
    const bool bank = symbol->exchange == kBankExchange;
    // Silver contracts of this exchange are priced in whole numbers, its other contracts with two
    // decimals.
    const bool silver = bank && IsSilverContract(symbol->code);
    if (m_marketOrder) {
        char text[64];
        if (bank && silver)
            std::snprintf(text, sizeof text, "%d", int(reference));
        else if (bank)
            std::snprintf(text, sizeof text, "%.2f", reference);
        else
            std::snprintf(text, sizeof text, "%s", symbol->formatPrice(float(reference)).c_str());
        setDetailText(LanguageDataBase::getText("transactionMarketPrice") + " " + text);
        return;
    }
    // For silver a limit such as "4500.7" is read as 4500, in line with the whole numbers shown
    // for it.
    const double limit = silver ? double(std::atoll(m_limitPrice.c_str())) : std::atof(m_limitPrice.c_str());
    // Without any price yet there is nothing to be away from.
    if (reference <= 0 || (limit >= reference * (1 - kLimitBand) && limit <= reference * (1 + kLimitBand))) {
        // A warning that no longer holds goes again.
        setDetailText(m_detail);
        return;
    }
    // Built from the detail kept at creation, not from the line on show, so repeated quotes do not
    // pile up warnings. With a reference of 100, a limit of 95 passes and one of 110 comes here,
    // as the band runs from 92 to 108.
    setDetailText(m_detail + "\n" + LanguageDataBase::getText(m_direction ? "limit_order_tips_1" : "limit_order_tips_0"));
}

void TransactionConfirmation::hidePanel()
{
    MessagePanel::hidePanel();
    if (s_current == this)
        s_current = nullptr;
    // A second hide before the removal has run must not queue another one.
    if (m_removing)
        return;
    m_removing = true;
    // The removal goes through an action, even with no delay, so the node is not taken out in the
    // middle of the call that hides it.
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

void TransactionConfirmation::onBusinessLogout(EventCustom* /*event*/)
{
    if (isCloseOnBankEvent())
        hidePanel();
}

void TransactionConfirmation::onBusinessLoginSuccess()
{
    if (isCloseOnBankEvent())
        hidePanel();
}
