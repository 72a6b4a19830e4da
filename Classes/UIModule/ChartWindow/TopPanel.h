#pragma once

#include "Classes/UIModule/GeneralModule/CPanelBase.h"
#include "Classes/WorldNeighbours.h"

#include <string>

namespace engine {
class EventListenerCustom;
class Label;
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine
class PanelButton;
class StockButtonPanel;

// The bar across the top of the main window: from left to right the about
// button and the product logo, the symbol tabs, the web advert and the
// account area (the user's round picture, which opens the trading user
// menu, and the trading summary with the account kind and balance, made
// hidden). The main scene makes it once and passes resizes on. Main thread
// only.
class TopPanel : public CPanelBase, public TopBar {
public:
    // What the user picture shows.
    enum PictureState { kVisitorPicture = 0, kNoPicture = 1, kNetPicture = 2 };

    static constexpr const char* kAdvertKey = "topAd";
    static constexpr const char* kAdvertPath = "/quorvan/ad/topAd20200407.txt";
    static constexpr const char* kAdvertTag = "topHeadAdsTag";
    static constexpr const char* kAdvertName = "TopAdsNode";
    static constexpr float kBalanceSeconds = 15;
    static constexpr int kAboutTag = 1002;
    // The balance labels' text while "hideTransactionData" is on.
    static constexpr const char* kHiddenBalance = "* * * *";

    // Autoreleased; null when a picture is missing.
    static TopPanel* create(const engine::Color3B& colour, float width, float height);
    // Registers the maker with the main scene.
    static void install();

    using CPanelBase::init;
    virtual bool init(const engine::Color3B& colour, float width, float height);
    void setPanelSize(float width, float height) override;
    void onButtonClick(PanelButton* button) override;
    void applySkin() override;

    void showAboutPanel();
    void showAddStockPanel();
    // Sign-in changed or the settings arrived: the advert, the picture and
    // the summary's account kind again.
    void refreshAccountArea();
    // Sign-out: the placeholder picture, the demo account shown.
    void resetAccountArea();
    // The demo balance shows "$" followed by the text.
    void setDemoBalanceText(const std::string& text);
    void updateBankBalance();
    void updateDemoBalance();
    // Asks for the advert list and builds the user picture again.
    void requestAdvert();
    // The advert list arrived (or failed).
    void getAdsUrlCallback(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // The advert picture's name for the product of the content scale and
    // the interface scale.
    static const char* advertImageKey(float scale);

    StockButtonPanel* getStockButtonPanel() const { return m_tabs; }
    PanelButton* getAccountButton() const { return m_accountButton; }
    PanelButton* getSummaryButton() const { return m_summaryButton; }
    PanelButton* getLogoButton() const { return m_logoButton; }
    engine::Label* getDemoBalanceLabel() const { return m_demoBalance; }
    engine::Label* getBankBalanceLabel() const { return m_bankBalance; }
    int getPictureState() const { return m_pictureState; }
    bool isRealAccount() const { return m_realAccount; }

    // TopBar
    engine::Node* getNode() override { return this; }
    void resetUserArea() override { resetAccountArea(); }
    void setBalance(const std::string& text) override { setDemoBalanceText(text); }
    void clearSymbolTabs() override;
    void showAddSymbolPanel() override { showAddStockPanel(); }

protected:
    TopPanel() = default;
    ~TopPanel() override;

private:
    PanelButton* addBarButton(const std::string& frame, int tag);
    bool buildSummaryButton(float width, float height);
    void buildAccountButton(float width, float height);
    // The user picture as the child "clipper" of the account button.
    void addPicture();
    void addEventListeners();
    void removeEventListeners();
    void onLanguageChanged();
    void onBalanceTimer(float elapsed);

    PanelButton* m_aboutButton = nullptr;
    PanelButton* m_logoButton = nullptr;
    StockButtonPanel* m_tabs = nullptr;
    PanelButton* m_summaryButton = nullptr;
    PanelButton* m_accountButton = nullptr;
    engine::Label* m_demoBalance = nullptr;
    engine::Label* m_bankBalance = nullptr;
    engine::Node* m_bottomLine = nullptr;
    int m_pictureState = kVisitorPicture;
    bool m_realAccount = false;
    engine::EventListenerCustom* m_bankListener = nullptr;
    engine::EventListenerCustom* m_demoListener = nullptr;
    engine::EventListenerCustom* m_settingsListener = nullptr;
    engine::EventListenerCustom* m_showListener = nullptr;
    engine::EventListenerCustom* m_transactionListener = nullptr;
    engine::EventListenerCustom* m_languageListener = nullptr;
};
