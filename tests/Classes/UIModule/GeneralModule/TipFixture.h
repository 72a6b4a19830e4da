#pragma once

// Widget tests of the tip frame: the tips node of the running scene and the
// tip it made.

#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"

class TipTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        tips.initTips(scene);
        tip = tips.getTips();
        ASSERT_NE(tip, nullptr);
    }

    ShowTipsNode tips;
    TipFrameLabel* tip = nullptr;
};
