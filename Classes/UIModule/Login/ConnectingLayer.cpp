/*
 * Shows the screen that covers the program while it connects: a dark background, a moving area
 * chart of made-up bars, a spinning icon with the logo, and text at the bottom. The shell reaches
 * it through the Stage object that install registers. getInstance builds the layer when there is
 * none, so code that only wants to know whether it is up must ask exists. init creates the parts,
 * and onWindowResized then gives them their places, both at the start and after each change of
 * size. A timer keeps adding bars through candleTick.
 */
#include "Classes/UIModule/Login/ConnectingLayer.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/ChartWindow/AreaChart.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/Login/MadeUpBars.h"
#include "engine/director/Director.h"
#include "engine/scene/FadeIn.h"
#include "engine/scene/Label.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/RotateBy.h"
#include "engine/scene/Spawn.h"
#include "engine/scene/Sprite.h"

#include <cstdlib>
#include <ctime>
#include <utility>

using namespace engine;

namespace {

// Does not keep the layer alive; the destructor resets it.
ConnectingLayer* s_instance = nullptr;
ConnectingLayer::Random s_random;

const Color3B kBackgroundColour(28, 37, 56);
const Color3B kNoticeColour(120, 120, 120);
constexpr uint8_t kNoticeOpacity = 160;
constexpr float kConnectingFontSize = 14;
constexpr float kNoticeFontSize = 11;
constexpr float kSpinSeconds = 2.0f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kSlideSeconds = 0.3f;
// The chart leaves the notice block's band free.
constexpr float kChartBottomGap = 25;

// The shell's view of the stage.
class Stage : public ConnectingStage {
public:
    // Unlike the two methods below, this one makes the layer when there is none.
    Node* getConnectingLayer() override { return ConnectingLayer::getInstance(); }
    bool exists() const override { return ConnectingLayer::exists(); }
    void markConnected() override
    {
        // Without this test getInstance would build a new connecting screen just to mark it
        // connected.
        if (!ConnectingLayer::exists())
            return;
        ConnectingLayer* layer = ConnectingLayer::getInstance();
        layer->setConnected(true);
        layer->update();
    }
};

}  // namespace

ConnectingLayer* ConnectingLayer::getInstance()
{
    if (s_instance != nullptr)
        return s_instance;
    auto* layer = new ConnectingLayer();
    // Set before init, so that a getInstance call made while the layer is being built finds this
    // one instead of starting a second.
    s_instance = layer;
    if (!layer->init()) {
        // The destructor sets s_instance back to null, so the next call tries afresh.
        delete layer;
        return nullptr;
    }
    // The caller has to add the layer to a parent or retain it, or it goes when the autorelease
    // pool is emptied.
    layer->autorelease();
    return layer;
}

bool ConnectingLayer::exists() { return s_instance != nullptr; }

void ConnectingLayer::install()
{
    // Static, because the registry is given its address and the object has to outlast this call.
    static Stage stage;
    ShellNeighbours::setConnecting(&stage);
}

// Read only by the constructor: it has to be set before the layer is made, and a later change does
// not reach an existing one. An empty function brings back std::rand.
void ConnectingLayer::setRandomSource(Random random) { s_random = std::move(random); }

ConnectingLayer::ConnectingLayer()
    : m_candles(std::make_unique<MadeUpBars>(s_random ? s_random : Random([] { return std::rand(); })))
{
}

ConnectingLayer::~ConnectingLayer()
{
    if (s_instance == this)
        s_instance = nullptr;
    APPLOG(applog::LOG_LEVEL_INFO, "ConnectingLayer removed........");
}

const std::vector<KLineNode*>& ConnectingLayer::getCandles() const { return m_candles->nodes(); }

bool ConnectingLayer::init()
{
    if (!Layer::init())
        return false;
    // Seeds the default random source before initView adds the first bars.
    std::srand(unsigned(std::time(nullptr)));
    // Swallows the clicks meant for the world scene beneath while the
    // stage covers it.
    if (PopuPanelBase* blocker = PopuPanelBase::create(Color3B::BLACK, Size(10, 10), true)) {
        addChild(blocker, 10);
        blocker->setVisible(false);
        blocker->setMouseEnabled(true);
        blocker->setSwallowMode(1);
    }
    deleteOldFile();
    initView();
    setTouchEnabled(true);
    return true;
}

// ---- the screen

void ConnectingLayer::initView()
{
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    const float scale = Quorvan::UIScale;

    // A sprite without a picture, used as a plain coloured area; onWindowResized gives it its
    // size.
    m_background = Sprite::create();
    m_background->setAnchorPoint(Vec2(0, 0));
    m_background->setColor(kBackgroundColour);
    addChild(m_background);

    initConnectingLabel();
    initNoticeLabel();
    initCandleView();

    m_loadingIcon = Sprite::createWithSpriteFrameName("loading_ic.png");
    if (m_loadingIcon != nullptr) {
        m_loadingIcon->setPosition(window.width * 0.5f, window.height * 0.7f);
        // Lets the spinner and the logo, which are its children, fade in along with the icon.
        m_loadingIcon->setCascadeOpacityEnabled(true);
        // The icon starts unseen at 0.7 of the height; the onWindowResized call below fades it in
        // and slides it down to 0.63.
        m_loadingIcon->setOpacity(0);
        addChild(m_loadingIcon);
        const Size icon = m_loadingIcon->getContentSize();
        if (Sprite* spinner = Sprite::createWithSpriteFrameName("loading_ic_1.png")) {
            spinner->setPosition(icon.width * 0.5f, icon.height * 0.5f);
            spinner->runAction(RepeatForever::create(RotateBy::create(kSpinSeconds, 360.0f)));
            m_loadingIcon->addChild(spinner);
        }
        m_logo = Sprite::createWithSpriteFrameName("logo.png");
        if (m_logo != nullptr) {
            m_logo->setScale(0.5f);
            m_logo->setAnchorPoint(Vec2(0.5f, 1.0f));
            // Anchored at its top, the logo hangs 20 scaled units below the icon's lower edge.
            m_logo->setPosition(icon.width * 0.5f, -20 * scale);
            m_loadingIcon->addChild(m_logo);
        }
    }

    // Must precede the call below, which does nothing until this is set.
    m_viewBuilt = true;
    onWindowResized(window.width, window.height);
    // Last, so that it finds the view complete and laid out.
    startCheck();
}

void ConnectingLayer::initConnectingLabel()
{
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    m_connectingLabel =
        LangLabelTTF::create("connecting", Quorvan::MainFontFile, kConnectingFontSize * Quorvan::UIScale);
    if (m_connectingLabel == nullptr)
        return;
    // A first place only; onWindowResized moves the label to just above the notice.
    m_connectingLabel->setPosition(window.width * 0.5f, window.height * 0.15f);
    m_connectingLabel->setAnchorPoint(Vec2(0.5f, 0));
    m_connectingLabel->setColor(SkinDataBase::getInstance()->getSkinColor(0)[5]);
    addChild(m_connectingLabel, 20);
}

void ConnectingLayer::initNoticeLabel()
{
    const std::string text = LanguageDataBase::getText("phoneLoadingTitle") + "\n" +
                             LanguageDataBase::getText("copyright") + "\n" + getAppVersionText();
    m_noticeLabel = Label::createWithTTF(text, Quorvan::MainFontFile, kNoticeFontSize * Quorvan::UIScale, Size::ZERO,
                                         TextHAlignment::CENTER);
    if (m_noticeLabel == nullptr)
        return;
    // Anchored at its bottom, so the block grows upward and onWindowResized can add its height to
    // find the next free place.
    m_noticeLabel->setAnchorPoint(Vec2(0.5f, 0));
    m_noticeLabel->setColor(kNoticeColour);
    m_noticeLabel->setOpacity(kNoticeOpacity);
    addChild(m_noticeLabel, 10);
}

void ConnectingLayer::initCandleView()
{
    m_candleView = DrawingKLine::create(nullptr);
    // Without a chart no bars are made and no timer starts; the rest of the screen works on its
    // own.
    if (m_candleView == nullptr)
        return;
    m_candleView->setAnchorPoint(Vec2(0, 0));
    m_candleView->setNodes(&m_candles->nodes());
    m_candleView->resetView();
    // Display only: no mouse, no tips, an area chart that stays on the newest
    // bar.
    m_candleView->setMouseEnabled(false);
    m_candleView->setChartType(DrawingKLine::kArea);
    m_candleView->setPinned(true);
    const Color3B first = SkinDataBase::getInstance()->getSkinColor(0)[0];
    if (AreaChart* area = m_candleView->getAreaChart()) {
        area->setShadeColor(Color4B(first.r, first.g, first.b, 100));
    }
    addChild(m_candleView);

    // Two bars of now, then enough minute bars from earlier to fill the view.
    m_candles->setTime(int64_t(std::time(nullptr)));
    addFakeCandle();
    addFakeCandle();
    const float window = Director::getInstance()->getWinSizeForView(nullptr).width;
    // Bars for 80 per cent of the window's width: 1000 wide with a spacing of 8 gives 100 bars.
    const int count = int(window * 0.8f / m_candleView->getBarSpacing());
    // Goes back count + 50 minutes and drops the odd seconds. With a count of 100, a time of
    // 6000042 becomes minute 100000, then 99850, and so 5991000.
    m_candles->setTime((m_candles->getTime() / 60 - count - 50) * 60);
    for (int i = 0; i < count; ++i)
        addFakeCandle();

    // Called once by hand, so the chart is laid out now and not only after the first interval.
    candleTick(0);
    schedule(static_cast<ScheduleSelector>(&ConnectingLayer::candleTick), kCandleInterval);
    m_candleView->scheduleUpdate();
}

void ConnectingLayer::addFakeCandle() { m_candles->add(); }

void ConnectingLayer::candleTick(float /*elapsed*/)
{
    addFakeCandle();
    if (m_candleView == nullptr)
        return;
    // back() needs at least one bar, which the call above has just added.
    m_candleView->updateNode(m_candles->nodes().back(), true);
    m_candleView->layoutVisibleBars();
    m_candleView->updatePriceRange();
}

void ConnectingLayer::onWindowResized(float width, float height)
{
    // A resize can come before the parts exist, and the background is used below without a null
    // check.
    if (!m_viewBuilt)
        return;
    const float scale = Quorvan::UIScale;
    m_background->setTextureRect(Rect(0, 0, width, height));
    if (m_candleView != nullptr)
        m_candleView->setViewSize(int(width), int(height - kChartBottomGap * scale));
    float connectingY = 20 * scale;
    if (m_noticeLabel != nullptr) {
        m_noticeLabel->setPosition(width * 0.5f, 20 * scale);
        // The label stands 20 above the notice: at scale 1 a block 45 high puts it at 20 + 45 + 20
        // = 85. Without a notice it takes the notice's place at 20.
        connectingY = m_noticeLabel->getPositionY() + m_noticeLabel->getContentSize().height + 20 * scale;
    }
    if (m_connectingLabel != nullptr)
        m_connectingLabel->setPosition(width * 0.5f, connectingY);
    if (m_logo != nullptr) {
        m_logo->stopAllActions();
        m_logo->runAction(FadeIn::create(kFadeSeconds));
    }
    if (m_loadingIcon != nullptr) {
        // Ends a slide still heading for the former size's position. The spinner keeps turning,
        // because its rotation runs on the child and not on this node.
        m_loadingIcon->stopAllActions();
        m_loadingIcon->runAction(Spawn::create(MoveTo::create(kSlideSeconds, Vec2(width * 0.5f, height * 0.63f)),
                                               FadeIn::create(kFadeSeconds)));
    }
    // The panel goes straight to the spot that the icon slides to.
    if (m_updatePanel != nullptr)
        m_updatePanel->setPosition(width * 0.5f, height * 0.63f);
}
