#pragma once

#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"
#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
}  // namespace engine
class LangLabelButton;
class MyNumberInputBox;
class PanelButton;
class StockInfo;

// The take-profit and stop-loss of one side of a bank position: hands, a
// stop-loss and a take-profit price, each with steppers, and the bank's
// current prices beside the captions. Without an entry the side gets one
// (type 1); with one it is changed (2) or cancelled (3). The request goes
// to the bank's web side channel, never over the trade gateway; its reply
// reaches the bank account manager whether or not the popup is still open.
// The popup follows the position's entry while it is open and closes on the
// bank's sign-out. At most one exists. Main thread only.
class BusinessOrderModify : public BusinessPanelBase, public BusinessEventControl {
public:
    enum Tag { kConfirmTag = 1, kCloseTag = 2, kInfoTag = 3, kCancelStopTag = 5, kModifyTag = 6 };
    enum Box { kHandsBox = 1, kStopLossBox = 2, kTakeProfitBox = 3 };
    // The request's types.
    enum RequestType { kSetType = 1, kModifyType = 2, kCancelType = 3 };
    static constexpr float kWidth = 400;
    static constexpr float kHeight = 410;
    static constexpr const char* kUrlKey = "businessModifyUrl";

    // Opens the popup for the position; nothing while one is open or when
    // the position is not in the manager's map.
    static void open(const BankPosition& position);
    static void closePanel();
    // The open popup, or null.
    static BusinessOrderModify* getInstance() { return s_instance; }
    // Autoreleased; null when it cannot be made.
    static BusinessOrderModify* create(const engine::Color3B& colour, const engine::Size& size,
                                       const std::string& positionKey, bool hasStop);
    // The request's JSON text for the client, the user and the side.
    static std::string requestDocument(int64_t clientId, uint64_t userId, const std::string& contractId,
                                       int64_t hands, int64_t id, int64_t stopLoss, int64_t takeProfit,
                                       int tradeDirection, int type);
    // The side channel's reply: the manager takes a reply that opens and
    // parses; anything else is only logged.
    static void HandleIcbcMetalTakeProfitStopLoss(engine::network::HttpClient* client,
                                                  engine::network::HttpResponse* response);

    void hidePanel() override;
    void setInfoButtonShown(bool shown);
    void closeAfterSend() { hidePanel(); }
    void applySkin() override;
    void onBusinessLogout(engine::EventCustom* event) override;

    void menuCallback(engine::Node* sender);
    // Whether the prices are on the right side of the bid; says why not.
    bool validatePrices(const std::string& stopLossText, const std::string& takeProfitText);
    void onPlus(int box);
    void onMinus(int box);
    void onQuotePush(engine::EventCustom* event);
    void refreshReferencePrices(const std::string& symbolCode);
    void onPositionUpdated(engine::EventCustom* event);

    MyNumberInputBox* boxOf(int tag) const;
    std::string textOf(int box) const;
    bool hasStop() const { return m_hasStop; }
    PanelButton* getConfirmButton() const { return m_confirmButton; }
    PanelButton* getCancelStopButton() const { return m_cancelStopButton; }
    PanelButton* getModifyButton() const { return m_modifyButton; }
    LangLabelButton* getInfoButton() const { return m_infoButton; }
    engine::Label* getStopLossRefLabel() const { return m_stopLossRefLabel; }
    engine::Label* getTakeProfitRefLabel() const { return m_takeProfitRefLabel; }
    engine::Label* getHandsHintLabel() const { return m_handsHintLabel; }

protected:
    BusinessOrderModify();
    ~BusinessOrderModify() override;
    using BusinessPanelBase::init;
    bool init(const engine::Color3B& colour, const engine::Size& size, const std::string& positionKey, bool hasStop);

private:
    MyNumberInputBox* createNumberBox(const engine::Vec2& position, const engine::Size& size, int tag);
    PanelButton* addBottomButton(int tag, float x, float width, const std::string& captionKey);
    const BankPosition* findPosition() const;
    const StockInfo* findSymbol() const;
    // The buttons and boxes of the mode: with an entry, modify and cancel
    // and the entry's values; without, set and empty boxes.
    void showMode(bool hasStop, const BankPosition& position);
    void fillFromPosition(const BankPosition& position);
    void updateHandsHint(const BankPosition& position);
    std::string priceText(double price) const;
    void sendRequest(int64_t hands, int64_t id, int64_t stopLoss, int64_t takeProfit, int type);

    std::map<int, MyNumberInputBox*> m_numberBoxes;
    engine::EventListenerCustom* m_advanceListener = nullptr;
    engine::EventListenerCustom* m_ordersListener = nullptr;
    std::string m_positionKey;
    std::string m_contractId;
    engine::Label* m_stopLossRefLabel = nullptr;
    engine::Label* m_takeProfitRefLabel = nullptr;
    engine::Label* m_handsHintLabel = nullptr;
    bool m_isLong = true;
    bool m_isSilver = false;
    PanelButton* m_confirmButton = nullptr;
    PanelButton* m_cancelStopButton = nullptr;
    PanelButton* m_modifyButton = nullptr;
    LangLabelButton* m_infoButton = nullptr;
    bool m_hasStop = false;
    bool m_removing = false;

    static BusinessOrderModify* s_instance;
};
