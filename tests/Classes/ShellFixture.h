#pragma once

#include "engine/director/DirectorGLFixture.h"

#include "Classes/BackgroundLayer.h"
#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/MainScene.h"
#include "Classes/MiniWindow.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindPanel.h"
#include "Classes/WorldScene.h"
#include "ShellFakes.h"
#include "UIModule/GeneralModule/WidgetLeftovers.h"
#include "engine/core/AsyncTaskPool.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/window/GLViewLayer.h"
#include "engine/window/layer/WindowLayer.h"
#include "support/WritablePathGuard.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The language table of these keys only, each text the same in both
// languages, Chinese chosen; false when the table refuses them.
inline bool loadTexts(const std::vector<std::pair<std::string, std::string>>& texts)
{
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt16(uint16_t(texts.size()));
    for (const auto& text : texts) {
        packet.writeString16(text.first);
        packet.writeString16("");
        packet.writeString16(text.second);
        packet.writeString16(text.second);
    }
    packet.seek(0);
    LanguageDataBase::setCurLanguage(1);
    return LanguageDataBase::loadLanguage(packet, true);
}

// The language texts that the shell shows, in English.
inline void loadShellTexts()
{
    loadTexts({
        {"QuorvanScreenshot", "Quorvan screenshots"},
        {"screenshotSavedIn", "Screenshot saved"},
        {"openFolder", "Open folder"},
        {"showFloatingWindow", "Show the floating window"},
        {"confirmExit", "Leave Quorvan?"},
        {"kickOffLog", "Signed in elsewhere"},
        {"chartWindowClose", "Close the chart?"},
        {"callDisconnect", "Disconnected"},
        {"cancel", "Cancel"},
        {"exit", "Exit"},
        {"ok", "OK"},
        {"noTrade", "No"},
        {"yesTrade", "Yes"},
    });
}

// The built pack, read once for the test program: it does not change while
// the tests run, and reading its megabytes again for each picture and face
// of each case was most of what these programs spent. Null when it cannot be
// read.
inline const CExtendFile* builtPack()
{
    static CExtendFile pack;
    static const bool opened = pack.openExtenFile(QUORVAN_PACK_FILE, "") > 0;
    return opened ? &pack : nullptr;
}

// A picture of the built pack into the Director's texture cache under its
// entry name, where sprites made from that name find it.
inline void loadPackImage(const char* name, engine::Texture2D** loaded = nullptr)
{
    const CExtendFile* pack = builtPack();
    ASSERT_NE(pack, nullptr) << QUORVAN_PACK_FILE;
    const ExtenEntry* picture = pack->findEntry(name);
    ASSERT_NE(picture, nullptr) << name;
    // Decoded once for the test program: each case's texture cache makes its
    // own texture of the same pixels, which the texture leaves as they are.
    static std::map<std::string, engine::Image*> decoded;
    engine::Image*& image = decoded[name];
    if (image == nullptr) {
        auto* fresh = new engine::Image;
        if (!fresh->initWithImageData(picture->data, picture->length)) {
            fresh->release();
            FAIL() << name << " does not decode";
        }
        image = fresh;
    }
    engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImageObject(image, name);
    if (loaded != nullptr)
        *loaded = texture;
}

// The pictures of one of the built pack's sheets ("image", "flags", ...) into
// the sprite-frame cache (the Director's texture cache must exist).
inline void loadSheet(const std::string& name)
{
    engine::Texture2D* texture = nullptr;
    const std::string picture = "res/plist/" + name + ".png";
    ASSERT_NO_FATAL_FAILURE(loadPackImage(picture.c_str(), &texture));
    const CExtendFile* pack = builtPack();
    ASSERT_NE(pack, nullptr) << QUORVAN_PACK_FILE;
    const ExtenEntry* sheet = pack->findEntry("res/plist/" + name + ".plist");
    ASSERT_TRUE(sheet != nullptr);
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(
        std::string(reinterpret_cast<const char*>(sheet->data), sheet->length), texture));
}

inline void loadImageSheet()
{
    loadSheet("image");
}

// A face of the pack, as start-up registers it.
inline void loadPackFont(const char* kFont)
{
    const CExtendFile* pack = builtPack();
    ASSERT_NE(pack, nullptr) << QUORVAN_PACK_FILE;
    const ExtenEntry* font = pack->findEntry(kFont);
    ASSERT_NE(font, nullptr);
    engine::FileUtils::addVirtualFile(kFont);
    engine::FontFreeType::addFontData(kFont, font->data, font->length);
}

// The pack's main face.
inline void loadMainFont()
{
    loadPackFont(Quorvan::MainFontFile);
}

// The tips of the main window's notification stack as "<key> <seconds>";
// the stack goes with them.
inline std::vector<std::string> takeTips()
{
    std::vector<std::string> tips;
    if (!RemindManagerPanel::exists())
        return tips;
    RemindManagerPanel* stack = RemindManagerPanel::getInstance();
    for (size_t i = 0; i < stack->getReminds().size(); ++i)
        tips.push_back(stack->getReminds()[i]->getKey() + " " + std::to_string(int(stack->getRemainingSeconds(i))));
    stack->removeFromParent();
    return tips;
}

// The message dialogs over the main window, in the order they came.
inline std::vector<MessagePanel*> shownDialogs()
{
    std::vector<MessagePanel*> dialogs;
    for (engine::Node* child : MainScene::getInstance()->getChildren()) {
        if (auto* dialog = dynamic_cast<MessagePanel*>(child))
            dialogs.push_back(dialog);
    }
    return dialogs;
}

// A dialog's message as shown.
inline std::string messageOf(MessagePanel* dialog)
{
    auto* label = dynamic_cast<engine::Label*>(dialog->getChildByName(MessagePanel::kMessageName));
    return label != nullptr ? label->getString() : std::string();
}

// Presses a dialog's button: 1 the left (or only) one, 2 the right one.
inline void press(MessagePanel* dialog, int tag)
{
    PanelButton* button = tag == MessagePanel::kRightTag || dialog->getLeftButton() == nullptr
                              ? dialog->getRightButton()
                              : dialog->getLeftButton();
    button->clickCallback(button);
}

// Counts a custom event of the main window and keeps the byte it carried
// last, while it lives.
class EventProbe {
public:
    explicit EventProbe(const char* name)
    {
        engine::Director* director = engine::Director::getInstance();
        engine::EventDispatcher* events = director->getEventDispatcher();
        m_listener = events->addCustomEventListener(director->getOpenGLView(), name, [this](engine::EventCustom* event) {
            ++count;
            if (event->getUserData() != nullptr)
                lastByte = *static_cast<const uint8_t*>(event->getUserData());
            if (onEvent)
                onEvent(event);
        });
    }
    ~EventProbe() { engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener); }
    EventProbe(const EventProbe&) = delete;
    EventProbe& operator=(const EventProbe&) = delete;

    int count = 0;
    int lastByte = -1;
    std::function<void(engine::EventCustom*)> onEvent;

private:
    engine::EventListenerCustom* m_listener;
};

// The main window as a Director over a real GL window of 800 x 600 points,
// with the shell's neighbours that come later replaced by fakes.
class ShellTest : public DirectorGLTest {
protected:
    void SetUp() override
    {
        DirectorGLTest::SetUp();
        director->setWinSizeForView(mainView, 800, 600);
        Quorvan::UIScale = 1.0f;
        loadShellTexts();
        // A timer's first frame only starts its clock.
        scheduler()->update(0);
    }

    void TearDown() override
    {
        // The toast box outlives the scenes; its newest toast goes with them.
        MessageBoxExW::getInstance()->closeMessage();
        // The layers that a case uses outside the running scene as well.
        if (PopupLayer::exists())
            hideShownPopupsUnder(PopupLayer::getInstance());
        resetSharedState();
        if (PopupLayer::exists())
            PopupLayer::getInstance()->cleanup();
        // A running action holds its node and every node the action manager:
        // a scene left with actions running would outlive the case, and with
        // it its popups, its dock and the layers that singletons point to.
        if (engine::Scene* running = director->getRunningScene())
            running->cleanup();
        MiniWindow::destroyInstance();
        engine::GLViewLayer::setFirstWindow(nullptr);
        WorldScene::destroyInstance();
        PopupLayer::destroyInstance();
        MainScene::destroyInstance();
        PopuPanelBase::setDefaultTouchPriority(PopuPanelBase::kInitialTouchPriority);
        // A case may end between Esc's press and its key-up.
        PopuPanelBase::setEscReleaseSpent(false);
        engine::SpriteFrameCache::destroyInstance();
        engine::AsyncTaskPool::destroyInstance();
        engine::GLProgramStateCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        Quorvan::UIScale = 1.0f;
        DirectorGLTest::TearDown();
    }

    engine::Scheduler* scheduler() const { return director->getScheduler(); }

    // Further windows (the mini window) may be made: they share the context
    // of the test's main window, as they share the program's first view's.
    static bool allowFurtherWindows()
    {
        if (!engine::GLViewLayer::start())
            return false;
        engine::GLViewLayer::setFirstWindow(wndGetCurrentContext());
        return true;
    }

    // A window-layer event of the main window.
    void windowEvent(const char* name) { director->getEventDispatcher()->dispatchCustomEvent(mainView, name); }

    // The finger touches the point of a window of the design size (points,
    // y up): the view's point found from how the view maps two points.
    void placeTouch(engine::Touch& finger, const engine::Vec2& point, const engine::Size& design = {800, 600})
    {
        mainView->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::FitCover);
        director->setProjection(mainView, engine::DirectorServices::Projection::_2D);
        finger.setTouchInfo(0, 0, 0);
        const engine::Vec2 origin = finger.getLocation();
        finger.setTouchInfo(0, 100, 100);
        const engine::Vec2 step = (finger.getLocation() - origin) / 100;
        ASSERT_TRUE(std::isfinite(step.x) && std::isfinite(step.y) && step.x != 0 && step.y != 0);
        finger.setTouchInfo(0, (point.x - origin.x) / step.x, (point.y - origin.y) / step.y);
    }

    // Runs frames (with `step` seconds of frame time each) until `done`
    // holds; false when it does not within 20 s of real time.
    template <class Done>
    bool framesUntil(Done done, float step = 0.0f)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            scheduler()->update(step);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Every request handed to the pool before this call has reached its
    // server and been answered: each client takes one more request, to the
    // address, in order, and frames run until all of them are answered.
    void drainRequests(const std::string& address)
    {
        size_t answered = 0;
        const size_t clients = NetClient::clients().size();
        for (size_t i = 0; i < clients; ++i)
            NetClient::sendGet(address, "drain",
                               [&answered](NetClient::HttpClient*, NetClient::HttpResponse*) { ++answered; });
        ASSERT_TRUE(framesUntil([&] { return answered == clients; }));
    }

    ShellFakes fakes;
    // A case may point the writable folder at a folder of its own.
    WritablePathGuard writablePathGuard;
};
