#pragma once

#include "Classes/DataBase/TcPoint.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/TcArrow.h"
#include "Classes/UIModule/ChartWindow/Indicator/TcLevelLine.h"

#include <array>

namespace engine {
namespace network {
class HttpRequest;
class HttpResponse;
}  // namespace network
}  // namespace engine

// The levels of the technical-analysis feed over the K-line view: three
// resistances and three supports of the chart symbol's latest analysis as
// lines with price boxes on the right edge, an arrow from the last price
// towards the level the analysis aims at, and an info button (with a badge
// for a new article) that shows the analysis text. The feed knows the
// symbols by their product codes (TC_Code); it is asked at creation, every
// 300 s, again after a failed reply with a back-off of 5 s doubling up to
// 300 s, and when the chart shows another symbol, one request at a time. A
// reply that comes after the pane is gone is dropped. The six line settings
// are only kept for the chart layouts.
class IndicatorTCPOINT : public IndicatorBase {
public:
    static constexpr float kPollSeconds = 300;
    static constexpr float kFirstRetrySeconds = 5;

    // Made by makeIndicator.
    IndicatorTCPOINT();
    ~IndicatorTCPOINT() override;

    using IndicatorBase::setViewSize;
    void setViewSize(int width, int height) override;
    void addShapes() override;
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void updateTimeLabels(const std::vector<KLineTimeLabel>&) override {}
    void computeScale(float, float) override {}
    // Lays the levels, the arrow and the info button out (the mode is not
    // used).
    void computePoints(int mode, float progress) override;
    void showPane() override;
    void hidePane() override;
    void updateValueLabels(KLineNode* node) override;
    // Keeps the newest bar, whose close the arrow starts from.
    void computeBar(KLineNode* node) override { m_newestNode = node; }
    // A new bar vector forgets the newest bar of the old one.
    void clearValues() override { m_newestNode = nullptr; }
    std::string getParamText() const override { return ""; }
    using IndicatorBase::init;
    bool init(DrawingKLine* klineView, int width, int height,
              const std::vector<IndicatorLineSetting>& settings) override;
    void applySkin() override;
    virtual bool isLaidOut() const { return m_laidOut; }
    virtual void setLaidOut(bool laidOut) { m_laidOut = laidOut; }

    // The product code of the symbol (empty when the feed has none); whether
    // there is one.
    bool setProductCode(const std::string& symbolCode) override;
    // Forgets the levels and asks the feed again (another symbol).
    void clearLines() override;
    // Asks the feed for the product code, unless a request is in flight.
    void requestXml();
    // The levels of the stored analysis of the product code, laid out.
    void updateLineInfo();

    const std::string& getProductCode() const { return m_productCode; }
    bool hasItem() const { return m_hasItem; }
    const TcPoint& getItem() const { return m_item; }
    const std::array<TcLevelLine, TcArrow::kLevelCount>& getLevelLines() const { return m_lines; }
    // Whether level `line` draws its line: it stands above 40 x UI scale
    // and below the pane's top.
    bool drawsLine(int line) const;
    const std::array<engine::Vec2, 4>& getArrow() const { return m_arrow; }
    bool isArrowLaidOut() const { return m_arrowLaidOut; }
    PanelButton* getInfoButton() const { return m_infoButton; }
    engine::Sprite* getBadge() const { return m_badge; }
    bool isRequestPending() const { return m_pending != nullptr; }
    // The wait before the next retry of a failed reply; 0 after a success.
    float getRetryDelay() const { return m_retryDelay; }
    // The analysis is up: its last price at or above its pivot.
    bool isUp() const { return m_hasItem && m_item.last >= m_item.pivot; }

private:
    void onReply(const std::string& productCode, engine::network::HttpResponse* response);
    void retryLater();
    void onRetry(float);
    void onPoll(float);
    void onInfoClicked();
    // The lines and labels in their colours by position.
    void colourLines();
    // The request in flight gives its reply to no one.
    void dropPending();

    std::string m_productCode;
    TcPoint m_item;
    bool m_hasItem = false;
    std::array<TcLevelLine, TcArrow::kLevelCount> m_lines;
    std::array<engine::Vec2, 4> m_arrow;
    PanelButton* m_infoButton = nullptr;
    engine::Sprite* m_badge = nullptr;
    KLineNode* m_newestNode = nullptr;
    engine::network::HttpRequest* m_pending = nullptr;
    float m_retryDelay = 0;
    bool m_arrowLaidOut = false;
    bool m_laidOut = false;
};
