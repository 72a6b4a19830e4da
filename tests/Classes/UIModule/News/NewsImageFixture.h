#pragma once

// The enlarged news pictures in the running world scene: the scene's news
// picture maker is the real panel, the picture cache starts empty, and
// pictures are put into the cache or served by the market peer.

#include "NewsFixture.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/NetModule/InternetImageManager.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/News/NewsImagePanel.h"
#include "Classes/UIModule/News/NewsNetImage.h"
#include "engine/core/EventTouch.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "support/TestApplication.h"

#include <filesystem>
#include <fstream>

class NewsImageTest : public NewsTest {
protected:
    void SetUp() override
    {
        NewsTest::SetUp();
        ASSERT_TRUE(InternetImageManager::getInstance()->getQueue().empty()) << "downloads of an earlier case";
        std::filesystem::remove_all(cacheFolder());
        std::filesystem::create_directories(cacheFolder());
        NewsImagePanel::install();
        m_skin = SkinDataBase::getInstance()->getCurSkin();
    }

    void TearDown() override
    {
        SkinDataBase::getInstance()->setCurSkin(m_skin);
        NewsTest::TearDown();
    }

    static std::string cacheFolder()
    {
        return engine::FileUtils::getInstance()->getWritablePath() + InternetImageManager::kCacheFolder;
    }

    // The bytes as the cached full-size picture of the address.
    static void cache(const std::string& address, const std::string& bytes)
    {
        std::ofstream(getImageCachePath(address, false), std::ios::binary) << bytes;
    }

    // The panels in the running scene.
    std::vector<NewsImagePanel*> panels() const
    {
        std::vector<NewsImagePanel*> found;
        collect(director->getRunningScene(), found);
        return found;
    }

    // A panel covering a window of the size, in the running scene.
    NewsImagePanel* makePanel(const engine::Size& window, const std::string& link)
    {
        NewsImagePanel* panel = NewsImagePanel::create(window);
        EXPECT_NE(panel, nullptr);
        panel->setLinkUrl(link);
        director->getRunningScene()->addChild(panel, 100);
        return panel;
    }

    // Frames of the given length until the show or close animations end.
    void settle(float seconds = 0.5f)
    {
        scheduler()->update(0);
        for (float passed = 0; passed < seconds; passed += 0.05f)
            scheduler()->update(0.05f);
    }

    // The middle of the picture in window points.
    static engine::Vec2 middleOf(NewsNetImage* picture)
    {
        const engine::Size size = picture->getContentSize();
        return picture->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    // A press at a point, moved by the offsets in turn and released at the
    // last; whether the picture took the press.
    bool press(NewsNetImage* picture, const engine::Vec2& at, const std::vector<engine::Vec2>& moves)
    {
        engine::Touch finger(mainView);
        engine::EventTouch event;
        placeTouch(finger, at);
        if (!picture->onTouchBegan(&finger, &event))
            return false;
        engine::Vec2 point = at;
        for (const engine::Vec2& move : moves) {
            point = at + move;
            placeTouch(finger, point);
            picture->onTouchMoved(&finger, &event);
        }
        picture->onTouchEnded(&finger, &event);
        return true;
    }

    RecordingApplication application;

private:
    static void collect(engine::Node* node, std::vector<NewsImagePanel*>& found)
    {
        for (engine::Node* child : node->getChildren()) {
            if (auto* panel = dynamic_cast<NewsImagePanel*>(child))
                found.push_back(panel);
            collect(child, found);
        }
    }

    int m_skin = 0;
};
