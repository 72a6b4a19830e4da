#include "Classes/WorldScene.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/MainScene.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/FloaterControl.h"
#include "Classes/UIModule/GeneralModule/CaptionPanel.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/WorldNeighbours.h"
#include "engine/window/CopyDataRecord.h"

namespace {

// The symbol opens in the selected chart pane; false for a code that the
// symbol store does not know.
bool openKnownSymbol(const std::string& code)
{
    if (StockData::getInstance()->getStockInfo(code) == nullptr || !PopupLayer::exists())
        return false;
    PopupLayer::getInstance()->openSymbolInChart(code);
    return true;
}

// The caption bar and the tooltip follow the floating window's state.
void reskinCaption()
{
    MainScene* scene = MainScene::getInstance();
    if (scene != nullptr && scene->getCaptionPanel() != nullptr)
        scene->getCaptionPanel()->applySkin();
    if (ShowTipsNode* tips = WidgetNeighbours::mainTips())
        tips->applySkin();
}

}  // namespace

void WorldScene::onCopyData(const engine::CopyDataRecord& record)
{
    switch (record.dataWord) {
    case COPYDATA_OPEN_SYMBOL:
        if (record.data != nullptr)
            openKnownSymbol(std::string(static_cast<const char*>(record.data), record.dataSize));
        break;
    case COPYDATA_OPEN_NEWS:
        // Any news id only brings the news list up at its newest item.
        if (m_newsPanel != nullptr) {
            if (!m_newsPanel->getPanel()->isShown())
                switchLeftPanel(kNews, true);
            m_newsPanel->scrollToTop();
        }
        break;
    case COPYDATA_FLOATER_CLOSED:
        SettingData::getInstance()->showFloatingWindow.set(false);
        reskinCaption();
        break;
    default:
        break;
    }
}

void WorldScene::openStartupTargetsLater(float /*elapsed*/)
{
    openStartupTargets();
}

void WorldScene::openStartupTargets()
{
    UserData* user = UserData::getInstance();
    if (!user->getStartFavorite().empty()) {
        // An unknown code stays for a later look, and so does the news.
        if (!openKnownSymbol(user->getStartFavorite()))
            return;
        user->setStartFavorite("");
    }
    if (!user->getStartNews().empty()) {
        if (m_newsPanel != nullptr && !m_newsPanel->getPanel()->isShown())
            switchLeftPanel(kNews, true);
        user->setStartNews("");
    }
}

void WorldScene::onSymbolListParsed()
{
    SettingData* settings = SettingData::getInstance();
    if (!UserData::getInstance()->markFirstRun()) {
        if (floaterIsRunning()) {
            settings->showFloatingWindow.set(true);
            reskinCaption();
            return;
        }
        if (!settings->showFloatingWindow.get())
            return;
    }
    settings->showFloatingWindow.set(floaterShow(true));
}
