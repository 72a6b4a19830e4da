#pragma once

#include "engine/director/DirectorGLFixture.h"

#include "Classes/BackgroundLayer.h"
#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/MainScene.h"
#include "Classes/PopupLayer.h"
#include "ShellFakes.h"
#include "engine/core/AsyncTaskPool.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Image.h"
#include "engine/core/Scheduler.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The language texts that the shell shows, in English.
inline void loadShellTexts()
{
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"QuorvanScreenshot", "Quorvan screenshots"},
        {"screenshotSavedIn", "Screenshot saved"},
        {"openFolder", "Open folder"},
        {"showFloatingWindow", "Show the floating window"},
    };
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
    LanguageDataBase::loadLanguage(packet, true);
}

// The pictures of the built pack's image sheet into the sprite-frame cache
// (the Director's texture cache must exist).
inline void loadImageSheet()
{
    CExtendFile pack;
    ASSERT_GT(pack.openExtenFile(QUORVAN_PACK_FILE, ""), 0u);
    const ExtenEntry* sheet = pack.findEntry("res/plist/image.plist");
    const ExtenEntry* picture = pack.findEntry("res/plist/image.png");
    ASSERT_TRUE(sheet != nullptr && picture != nullptr);
    auto* image = new engine::Image;
    ASSERT_TRUE(image->initWithImageData(picture->data, picture->length));
    engine::Texture2D* texture =
        engine::Director::getInstance()->getTextureCache()->addImageObject(image, "res/plist/image.png");
    image->release();
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(
        std::string(reinterpret_cast<const char*>(sheet->data), sheet->length), texture));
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
// with the shell's neighbours replaced by fakes.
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
        PopupLayer::destroyInstance();
        MainScene::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::AsyncTaskPool::destroyInstance();
        engine::GLProgramStateCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        Quorvan::UIScale = 1.0f;
        DirectorGLTest::TearDown();
    }

    engine::Scheduler* scheduler() const { return director->getScheduler(); }

    // A window-layer event of the main window.
    void windowEvent(const char* name) { director->getEventDispatcher()->dispatchCustomEvent(mainView, name); }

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

    ShellFakes fakes;
};
