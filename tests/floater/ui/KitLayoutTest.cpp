/*
 * Exercises the floater's window kit through its data and its PaintManager: colour and image
 * strings, the layouts in skin2, pointer input, timers, a slider and the two sources of the scale
 * factor. The layout tests load XML into a manager whose scale is fixed at construction, then look
 * controls up by name. Input and time are fed to the manager by hand, so nothing waits, and a
 * Recorder added as notifier shows what was sent and in which order.
 */
#include "FloaterUiFixture.h"
#include "QuoteListFactory.h"

#include "floater/ui/ButtonUI.h"
#include "floater/ui/CQuotesUI.h"
#include "floater/ui/DpiFactor.h"
#include "floater/ui/KitAttributes.h"
#include "floater/ui/ListUI.h"
#include "floater/ui/SliderUI.h"

using namespace floater::kit;

namespace {

// What the kit notified, "type name" per line.
class Recorder : public NotifyReceiver {
public:
    // A missing sender leaves the type with a blank behind it. Recorders are declared after the
    // manager and so die before it, which is why each test that adds one takes it off again at the
    // end.
    void notify(const KitNotify& msg) override
    {
        lines.push_back(msg.type + " " + (msg.sender ? msg.sender->getName() : std::string()));
    }
    std::vector<std::string> lines;
};

KitPoint centre(const Control* control)
{
    const KitRect& r = control->getPos();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

TEST(KitAttributesTest, ColoursAreArgbDigitsUpToTheFirstOtherCharacter)
{
    // A leading # or 0x is skipped and reading stops at the first character that is no hex digit:
    // the trailing apostrophe does no harm, FFZZ gives 0xFF, and no digits give 0. Ten digits give
    // FFFFFFFF rather than the low eight, FFFFFF00.
    const struct {
        const char* text;
        uint32_t colour;
    } cases[] = {
        {"FF171E31", 0xFF171E31}, {"#64333333", 0x64333333}, {"#FFFB7419'", 0xFFFB7419},
        {"0xffff00ff", 0xFFFF00FF}, {"ff2bac3f", 0xFF2BAC3F}, {"FFZZ", 0xFF},
        {"", 0},  {"#", 0}, {"FFFFFFFF00", 0xFFFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseKitColor(c.text), c.colour) << c.text;
}

TEST(KitAttributesTest, ImageStringsGiveFileCornerAndMaskWithTheCornerScaled)
{
    // A string without attributes is the file name as a whole, and the factor has nothing to
    // scale.
    const KitImage plain = parseKitImage("quotes_red_bg.png", 2);
    EXPECT_EQ(plain.file, "quotes_red_bg.png");
    EXPECT_FALSE(plain.hasMask);

    const KitImage quoted = parseKitImage("file='bg0.png' corner='600,200,1,1' mask='#FFFF00FF'", 1.5f);
    EXPECT_EQ(quoted.file, "bg0.png");
    EXPECT_EQ(quoted.corner.left, 900);
    EXPECT_EQ(quoted.corner.top, 300);
    // Each corner is multiplied by 1.5 and cut: 600 gives 900, while 1 gives 1.5 and so stays 1.
    EXPECT_EQ(quoted.corner.right, 1);
    EXPECT_TRUE(quoted.hasMask);
    EXPECT_EQ(quoted.mask, 0xFFFF00FFu);
}

TEST_F(FloaterUiTest, TheMainLayoutGivesThe320By73WindowWithItsDragBandAndList)
{
    PaintManager manager(1.0f);
    QuoteListFactory factory(&manager);
    ASSERT_TRUE(load("skin2/main_frame.xml", manager, &factory));

    const WindowInfo& info = manager.windowInfo();
    EXPECT_EQ(info.size.x, 320);
    EXPECT_EQ(info.size.y, 73);
    // The limits equal the size, so this window keeps its height until other limits are set.
    EXPECT_EQ(info.minInfo.x, 320);
    EXPECT_EQ(info.maxInfo.y, 73);
    ASSERT_EQ(info.fonts.size(), 4u);
    EXPECT_EQ(info.fonts[0].face, "微软雅黑");
    EXPECT_TRUE(info.fonts[0].isDefault);
    EXPECT_TRUE(info.fonts[1].bold);
    EXPECT_EQ(info.fonts[2].size, 13);
    EXPECT_EQ(manager.getDefaultScrollBarImages().thumbNormal, "thumbnormalimage_0.png");
    EXPECT_EQ(manager.getDefaultScrollBarImages().track, "bknormalimage_0.png");

    // The top 34 pixels drag the window, except over its buttons; the size
    // box does not count on a window whose size is fixed.
    EXPECT_EQ(manager.hitTest({100, 0}), KitHit::Caption);
    EXPECT_EQ(manager.hitTest({2, 33}), KitHit::Caption);
    EXPECT_EQ(manager.hitTest({100, 34}), KitHit::Client);
    EXPECT_EQ(manager.hitTest(centre(manager.findControl("closebtn"))), KitHit::Client);

    auto* quotes = dynamic_cast<CQuotesUI*>(manager.findControl("quotes"));
    ASSERT_NE(quotes, nullptr);
    EXPECT_FALSE(quotes->isScrollBarEnabled());
    EXPECT_FALSE(quotes->hasVerticalScrollBar());
    EXPECT_EQ(manager.findControl("borderBg")->getBkColor(), 0x64333333u);
    EXPECT_EQ(manager.findControl("topBg")->getPos().height(), 34);
    // One pixel of border lies above the title bar, which therefore fills 1 to 34 and leaves 35 as
    // the first row below it. The lower edge at 72 keeps a pixel of border within the 73.
    EXPECT_EQ(manager.findControl("topBg")->getPos().top, 1);
    EXPECT_EQ(manager.findControl("bottomBg")->getPos().bottom, 72);
    EXPECT_FALSE(manager.findControl("putAway")->isVisible());
    EXPECT_EQ(manager.findControl("logo")->getBkImage().file, "quorvanLogo_0.png");
    auto* slider = dynamic_cast<SliderUI*>(manager.findControl("sliderOpacity"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getThumbImage().file, "slider_icon.png");
    // An unknown name gives null, so a control renamed in a layout shows up as a null pointer in
    // whatever looks for it.
    EXPECT_EQ(manager.findControl("nothing"), nullptr);
}

TEST_F(FloaterUiTest, EveryLengthOfALayoutIsMultipliedByTheDpiFactor)
{
    PaintManager manager(1.5f);
    QuoteListFactory factory(&manager);
    ASSERT_TRUE(load("skin2/main_frame.xml", manager, &factory));
    EXPECT_EQ(manager.windowInfo().size.x, 480);
    // 73 x 1.5 = 109.5 is cut to 109, not rounded to 110. 34 x 1.5 is 51 for both the drag band
    // and the title bar, so the two keep the same height.
    EXPECT_EQ(manager.windowInfo().size.y, 109);
    EXPECT_EQ(manager.windowInfo().caption.bottom, 51);
    EXPECT_EQ(manager.windowInfo().fonts[0].size, 21);
    EXPECT_EQ(manager.findControl("topBg")->getPos().height(), 51);
    EXPECT_EQ(manager.findControl("closebtn")->getPos().width(), 42);
}

TEST_F(FloaterUiTest, TheStripsColourReadsUpToTheApostrophe)
{
    PaintManager manager(1.0f);
    ASSERT_TRUE(load("skin2/shadow.xml", manager));
    EXPECT_EQ(manager.windowInfo().size.x, 300);
    EXPECT_EQ(manager.windowInfo().size.y, 64);
    for (const char* name : {"borderTopBg", "borderLeftBg", "borderRightBg"}) {
        ASSERT_NE(manager.findControl(name), nullptr) << name;
        EXPECT_EQ(manager.findControl(name)->getBkColor(), 0xFFFB7419u) << name;
        // All three start hidden, so whatever uses this layout has to turn on the one it needs.
        EXPECT_FALSE(manager.findControl(name)->isVisible()) << name;
    }
}

TEST_F(FloaterUiTest, TheNewsLayoutHoldsItsNamedControls)
{
    PaintManager manager(1.0f);
    ASSERT_TRUE(load("skin2/news_frame.xml", manager));
    EXPECT_EQ(manager.windowInfo().size.x, 300);
    EXPECT_EQ(manager.windowInfo().size.y, 170);
    EXPECT_EQ(manager.findControl("settingTitle")->getText(), L"Tessal要闻提醒");
    EXPECT_EQ(manager.findControl("newsTime")->getText(), L"00:00:00");
    // Without the single-line flag the text can run over several lines.
    EXPECT_EQ(manager.findControl("newsContent")->getTextStyle() & kTextSingleLine, 0u);
    EXPECT_EQ(manager.findControl("topBg")->getBkColor(), 0xFF171E31u);
}

TEST_F(FloaterUiTest, ALayoutThatIsNoXmlOrNamesUnknownTagsBuildsWhatItCan)
{
    LayoutBuilder builder;
    // Broken XML makes parse return false, and create then gives null instead of a half-built
    // tree. The same builder can parse again afterwards.
    EXPECT_FALSE(builder.parse("<Window size=\"1,1\"><Control"));
    EXPECT_FALSE(builder.isParsed());
    PaintManager manager(1.0f);
    EXPECT_EQ(builder.create(&manager), nullptr);

    ASSERT_TRUE(builder.parse("<Window size=\"10,10\"><VerticalLayout name=\"root\"><Fancy name=\"odd\"/>"
                              "<Label name=\"a\" text=\"x\"/></VerticalLayout></Window>"));
    manager.attachRoot(builder.create(&manager));
    ASSERT_NE(manager.getRoot(), nullptr);
    EXPECT_EQ(manager.findControl("odd"), nullptr);
    ASSERT_NE(manager.findControl("a"), nullptr);
    EXPECT_EQ(manager.findControl("a")->getClass(), "Label");
    // The unknown tag is skipped and takes no share of the height: its sibling, the label, fills
    // all 10 pixels.
    EXPECT_EQ(manager.findControl("a")->getPos().height(), 10);
}

TEST_F(FloaterUiTest, PointerEventsBecomeClicksEnterAndLeaveAndKillfocus)
{
    PaintManager manager(1.0f);
    QuoteListFactory factory(&manager);
    ASSERT_TRUE(load("skin2/main_frame.xml", manager, &factory));
    Recorder recorder;
    manager.addNotifier(&recorder);
    // The second of these calls sends nothing; windowinit stands only once in the record below.
    manager.initWindow();
    manager.initWindow();

    auto* close = dynamic_cast<ButtonUI*>(manager.findControl("closebtn"));
    ASSERT_NE(close, nullptr);
    manager.mouseMove(centre(close));
    EXPECT_EQ(close->getState(), ButtonUI::Hot);
    manager.buttonDown(centre(close));
    EXPECT_EQ(close->getState(), ButtonUI::Pushed);
    EXPECT_EQ(close->getStateImage().file, "btn_close_highlight.png");
    manager.buttonUp(centre(close));
    // A press released elsewhere is no click.
    manager.buttonDown(centre(close));
    manager.buttonUp({5, 60});
    manager.mouseMove({5, 60});
    EXPECT_EQ(close->getState(), ButtonUI::Normal);
    // Pressing another button takes the focus from closebtn, hence the last line of the record.
    // The press is not released, so it adds no click of its own.
    manager.buttonDown(centre(manager.findControl("expand")));

    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"windowinit bg", "click closebtn", "killfocus closebtn"}));
    manager.removeNotifier(&recorder);
}

TEST_F(FloaterUiTest, TimersFireOnTheirControlsInTheOrderTheyFallDue)
{
    PaintManager manager(1.0f);
    QuoteListFactory factory(&manager);
    ASSERT_TRUE(load("skin2/main_frame.xml", manager, &factory));
    Recorder recorder;
    manager.addNotifier(&recorder);
    Control* logo = manager.findControl("logo");
    manager.setTimer(logo, 1, 100);
    manager.setTimer(manager.findControl("topBg"), 2, 250);
    manager.advanceClock(99);
    EXPECT_TRUE(recorder.lines.empty());
    // 99 + 201 = 300: logo falls due at 100, 200 and 300 and topBg at 250. One long step delivers
    // them by due time, not timer by timer.
    manager.advanceClock(201);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"timer logo", "timer logo", "timer topBg", "timer logo"}));
    manager.killTimer(logo, 1);
    EXPECT_FALSE(manager.hasTimer(logo, 1));
    recorder.lines.clear();
    manager.advanceClock(1000);
    // From 300 to 1300 only topBg is left, due at 500, 750, 1000 and 1250.
    EXPECT_EQ(recorder.lines.size(), 4u);
    manager.removeNotifier(&recorder);
}

TEST_F(FloaterUiTest, ASliderReportsItsNewValueOnRelease)
{
    PaintManager manager(1.0f);
    QuoteListFactory factory(&manager);
    ASSERT_TRUE(load("skin2/main_frame.xml", manager, &factory));
    // The settings page replaces the list and the window grows, so that the slider has a place;
    // the pointer positions are then taken from its rectangle.
    manager.findControl("listBg")->setVisible(false);
    manager.findControl("sliderBg")->setVisible(true);
    manager.resize(320, 324);
    Recorder recorder;
    manager.addNotifier(&recorder);
    auto* slider = dynamic_cast<SliderUI*>(manager.findControl("sliderOpacity"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getValue(), 100);
    const KitRect r = slider->getPos();
    manager.buttonDown({r.left, (r.top + r.bottom) / 2});
    manager.mouseMove({r.left + r.width() / 2, (r.top + r.bottom) / 2});
    // Dragging has notified nothing so far; the one valuechanged comes with the release, when the
    // value is final.
    EXPECT_TRUE(recorder.lines.empty());
    manager.buttonUp({r.left + r.width() / 2, (r.top + r.bottom) / 2});
    EXPECT_EQ(slider->getValue(), 60);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"valuechanged sliderOpacity"}));
    manager.removeNotifier(&recorder);
}

TEST(DpiFactorTest, XftDpiOver96ElseNone)
{
    // The factor is the dots per inch over 96, so 144 gives 1.5. A result of 0 means that no
    // usable entry was found, which differs from the 1 of a real 96. Either a blank or a tab may
    // follow the colon.
    const struct {
        const char* resources;
        float factor;
    } cases[] = {
        {"Xft.dpi:\t144\nXft.antialias:\t1\n", 1.5f},
        {"Xft.antialias:\t1\nXft.dpi: 96\n", 1.0f},
        {"Xcursor.size: 24\n", 0.0f},
        {"Xft.dpi:\tnone\n", 0.0f},
        {"", 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(dpiFactorFromResources(c.resources), c.factor) << c.resources;
}

TEST(DpiFactorTest, TheMainProgramsInterfaceScaleInForce)
{
    // winScale picks the factor: 0 gives 1, 1 gives 1.5 and 2 gives 2. The unknown 7, a missing
    // value and XML that breaks off fall back to 1; the cut-off text holds a 1, which would give
    // 1.5 if it were read loosely. winNewScale is ignored, as the first case shows with 2 beside
    // 1.
    const struct {
        const char* settings;
        float factor;
    } cases[] = {
        {"<?xml version=\"1.0\"?><userDefaultRoot><winNewScale>2</winNewScale><winScale>1</winScale>"
         "</userDefaultRoot>",
         1.5f},
        {"<userDefaultRoot><winScale>2</winScale></userDefaultRoot>", 2.0f},
        {"<userDefaultRoot><winScale>0</winScale></userDefaultRoot>", 1.0f},
        // A choice pending a restart is not in force yet.
        {"<userDefaultRoot><winNewScale>1</winNewScale></userDefaultRoot>", 1.0f},
        {"<userDefaultRoot><winScale>7</winScale></userDefaultRoot>", 1.0f},
        {"<userDefaultRoot><winScale>1", 1.0f},
        {"", 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(interfaceScaleFromSettings(c.settings), c.factor) << c.settings;
}
