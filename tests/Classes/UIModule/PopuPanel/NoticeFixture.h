#pragma once

// Tests of the dialogs, menus, notifications and toasts: the widget tests'
// window and running scene with the pack's tables and image sheet, the
// popup layer and the popups' neighbours writing what they are asked into a
// log.

#include "Classes/UIModule/GeneralModule/PopupFakes.h"
#include "Classes/UIModule/GeneralModule/WidgetFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "engine/scene/Label.h"

#include <string>
#include <vector>

class NoticeTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_NE(PopupLayer::getInstance(), nullptr);
    }

    void TearDown() override
    {
        // The toast box forgets its toast before the scene lets it go.
        MessageBoxExW::getInstance()->closeMessage();
        scene->removeAllChildren();
        clearFrame();
        PopupLayer::destroyInstance();
        WidgetTest::TearDown();
    }

    static const SkinColorRecord& skin() { return SkinDataBase::getInstance()->getCurSkinColor(); }
    static std::string text(const char* key) { return LanguageDataBase::getText(key); }

    // The node's centre in the window.
    static engine::Vec2 centreOf(engine::Node* node)
    {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    void clickOn(engine::Node* node)
    {
        const engine::Vec2 point = centreOf(node);
        click(point.x, point.y);
    }
    // The parent's first child of the kind; null for none.
    template <class T>
    static T* childOf(engine::Node* parent)
    {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        }
        return nullptr;
    }

    PopupNeighboursScope neighbours;
};
