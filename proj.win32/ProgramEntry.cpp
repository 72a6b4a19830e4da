#include "proj.win32/ProgramEntry.h"

#include "Classes/AppDelegate.h"
#include "Classes/UIModule/CalendarPage/CalendarView.h"
#include "Classes/Common/JsonParse.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/ShellServices/ProgramRestart.h"
#include "Classes/UIModule/ChartWindow/ChartLayoutBinder.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/SetKLineColorPanel.h"
#include "Classes/UIModule/ChartWindow/TopPanel.h"
#include "Classes/UIModule/Favorite/FavoritePanel.h"
#include "Classes/UIModule/News/NewsImagePanel.h"
#include "Classes/UIModule/News/NewsPanel.h"
#include "Classes/UIModule/GeneralModule/CursorTextFields.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Login/ConnectingLayer.h"
#include "Classes/UIModule/Login/LoginPanel.h"
#include "Classes/UIModule/Login/VisitorTipsPanel.h"
#include "Classes/UIModule/PopuPanel/PopupNotices.h"
#include "Classes/UIModule/QuoteWall/QuoteWallLayer.h"
#include "Classes/UIModule/Setting/SettingPanel.h"
#include "Classes/UIModule/Setting/UpdatePanel.h"
#include "Classes/UIModule/TradingArea/TransactionMaster.h"
#include "Classes/UIModule/Transaction/BankStatements/BusinessCrashFlow.h"
#include "Classes/UIModule/Transaction/BusinessElectronicSelect.h"
#include "Classes/UIModule/Transaction/BusinessTransaction.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/UIModule/Transaction/OrderUserPanel.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"
#include "Classes/UIModule/Transaction/SimulatedTransaction.h"
#include "Classes/UIModule/Transaction/TransactionManager.h"
#include "engine/window/GLView.h"
#include "os/Folders.h"
#include "os/InstanceLock.h"
#include "os/MessageChannel.h"
#include "os/WindowClasses.h"
#include "proj.win32/CalendarLink.h"
#include "proj.win32/JumpDatePicker.h"
#include "proj.win32/ProgramBankOrders.h"
#include "proj.win32/ProgramPopups.h"
#include "proj.win32/ProgramUserCentre.h"
#include "proj.win32/ScreenLabels.h"

#include <rapidjson/document.h>

#include <fstream>
#include <iterator>

namespace {

// The box of a second start speaks the language the running copy shows. The
// copy that runs writes it into the favourites file it shares with the
// floater (1 Chinese, any other English); until it has, the interface shows
// English, the language it starts in.
const char* alreadyRunningText()
{
    std::ifstream file(os::userDataFolder() + "/Quorvan/" + FavoritesData::kFileName, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    bool chinese = false;
    if (!text.empty() && parseJson(document, text.data(), text.size()) && document.IsObject()) {
        const auto language = document.FindMember("language");
        chinese = language != document.MemberEnd() && language->value.IsInt() && language->value.GetInt() == 1;
    }
    return chinese ? "Quorvan已经在运行." : "Quorvan is already running.";
}

}  // namespace

void readStartArguments(const std::vector<std::string>& arguments)
{
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-favorite")
            UserData::getInstance()->setStartFavorite(arguments[++i]);
        else if (arguments[i] == "-news")
            UserData::getInstance()->setStartNews(arguments[++i]);
    }
}

void installNeighbours()
{
    // The widgets that ask the widget kit for a text field get the cursor
    // text field; the stores and gateway handlers get the notices; the
    // gateways, the user-data replies and the main scene get the chart panes
    // and their layouts; the chart panes get their indicators and their
    // K-line views the drawing tools; the main scene gets its top bar; the
    // dock gets the watch-list; the
    // first scene gets the connecting stage and the visitor notice; the
    // message layer gets the loading overlay; the main scene gets the
    // enlarged news pictures and the sign-in
    // layer; the popup layer gets its popups; the main scene gets the
    // calendar client, whose releases mark the chart panes; the chart panes'
    // quick order gets the bank account's orders; the trade gateway, the
    // tooltips, the charts and the top bar get the demo account's store and
    // hand rules, the top bar the trading user menu; the main scene and the
    // mini window get the quote wall; the chart panes' order entry gets the
    // demo account's form; the bank funds page its account drop-down and
    // the date picker of its date buttons; the main scene its settings
    // dialog, the connecting stage its updater; the dock and the mini window
    // get the trading area.
    CursorTextFields::install();
    WaitingView::install();
    PopupNotices::install();
    ChartWindowManager::install();
    ChartLayoutBinder::install();
    IndicatorBase::install();
    DrawingToolManager::install();
    TopPanel::install();
    FavoritePanel::install();
    NewsPanel::install();
    NewsImagePanel::install();
    CalendarView::install();
    ConnectingLayer::install();
    VisitorTipsPanel::install();
    LoginPanel::install();
    ProgramPopups::install();
    SetKLineColorPanel::install();
    CalendarLink::install();
    JumpDatePicker::install();
    ProgramBankOrders::install();
    OrderRecordManager::install();
    TransactionManager::install();
    OrderUserPanel::install();
    // The user centre: the information store, its popups and the user menu's
    // name and phone.
    ProgramUserCentre::install();
    QuoteWallLayer::install();
    SettingPanel::install();
    UpdatePanel::install();
    SimulatedTransaction::install();
    BusinessTransaction::install();
    BusinessElectronicSelect::install();
    SelectOrderTime2Panel::install();
    // The funds page's statement links open the daily statement and the fee
    // flow.
    BusinessCrashFlow::install();
    TransactionMaster::install();
}

int quorvanMain(int argc, char** argv)
{
    // The kernel drops the lock with the process, however it ends.
    os::InstanceLock instance("quorvan");
    if (!instance.held()) {
        // The copy that runs brings its window forward, under the box.
        os::MessageChannel::post(os::MAIN_WINDOW_CLASS,
                                 os::ChannelMessage{os::ChannelMessage::Kind::Window, os::BRING_FORWARD_MESSAGE, ""});
        engine::messageBox(alreadyRunningText(), "Quorvan");
        return 0;
    }
    readStartArguments(std::vector<std::string>(argv, argv + argc));

    installNeighbours();
    int status = 0;
    {
        AppDelegate application;
        ScreenLabels::installIfAsked();
        status = application.run();
    }
    // A restart (new interface scale, installed update) starts the new copy
    // only now that this one has let its lock go.
    instance.release();
    ProgramRestart::startIfRequested(os::programFolder());
    return status;
}
