#pragma once

#include "ShellFixture.h"
#include "WorldFakes.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// A docked panel of the tests' own: it counts the sizes it was given and
// the drags of the dock's borders it heard of.
class TestDockPanel : public LeftPanelBase {
public:
    static TestDockPanel* create(float width, float height)
    {
        auto* panel = new TestDockPanel();
        panel->initDockedPanel(engine::Color3B(10, 20, 30), width, height, true);
        panel->autorelease();
        return panel;
    }

    void setPanelSize(float width, float height) override
    {
        LeftPanelBase::setPanelSize(width, height);
        sizes.emplace_back(width, height);
    }
    void onDockResized() override { ++dockResized; }

    std::vector<engine::Size> sizes;
    int dockResized = 0;
};

// The main window of 1000 x 700 points with its pictures and face, the
// settings and the user at their start.
class DockTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        director->setWinSizeForView(mainView, 1000, 700);
        SettingData::getInstance()->initItems();
        UserData::getInstance()->resetUser();
        scene = MainScene::getInstance();
        director->pushScene(scene);
        director->drawScene();
        scheduler()->update(0);
    }

    // Frames that start what the last ones scheduled, then the seconds.
    void advance(float seconds)
    {
        scheduler()->update(0);
        scheduler()->update(0);
        scheduler()->update(seconds);
    }

    // A touch at the point of the dock's window.
    void placeTouch(engine::Touch& finger, const engine::Vec2& point)
    {
        ShellTest::placeTouch(finger, point, engine::Size(1000, 700));
    }

    engine::Scene* scene = nullptr;
};

// The world scene over the main window, with the frame and docked panels of
// the fakes' makers.
class WorldDockTest : public DockTest {
protected:
    WorldScene* start()
    {
        WorldScene* world = WorldScene::getInstance();
        EXPECT_NE(world, nullptr);
        scene->addChild(world);
        scheduler()->update(0);
        return world;
    }

    WorldFakes later;
};
