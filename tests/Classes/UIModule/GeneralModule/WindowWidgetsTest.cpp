// Widgets in a real window on an X server of the test's own, driven by X
// events as the user's pointer makes them; the caption's buttons with a
// window manager, which carries out maximise, restore and minimise.
#include "engine/window/NativeViewFixture.h"

#include "PackEnvironment.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/UIModule/GeneralModule/CaptionPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/window/WindowShadow.h"
#include "engine/renderer/GLProgramStateCache.h"

#include <algorithm>
#include <string>
#include <vector>

using engine::GLViewImpl;

namespace {

// Fixture for tests that drive real widgets through X events. openWindow or openManagedWindow must
// run first: they fill scene and handle, which addCaption and clickAt depend on. The managed
// variant is for tests in which a window manager has to carry out a state change.
class WindowWidgetsTest : public NativeViewTest {
protected:
    void TearDown() override
    {
        // The hovered node is static and outlives a test, so it is cleared here; otherwise the
        // next test would start with a pointer to a button of this one. The caches below are
        // process-wide too, and they go before the base class takes the view down.
        EventBaseNode::setHoveredNode(nullptr);
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::GLProgramStateCache::destroyInstance();
        NativeViewTest::TearDown();
    }

    // The main view of the size, with a running scene and the sheet.
    GLViewImpl* openWindow(int width, int height)
    {
        GLViewImpl* view = createView(width, height);
        if (!view)
            return nullptr;
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and cannot stand
        // in a function that returns a pointer.
        EXPECT_TRUE(loadImageSheet(1.0f));
        scene = engine::Scene::create(view);
        director->pushScene(scene);
        // Makes the pushed scene the running one at once. Tests depend on this: a caption added to
        // the scene enters it within addChild, with no frame run in between.
        director->setNextScene();
        handle = view->getNativeWindow();
        return view;
    }

    // A 600 x 400 main view under the window manager, once the manager has
    // placed it; null when there is none or it has not.
    GLViewImpl* openManagedWindow()
    {
        GLViewImpl* view = openWindow(600, 400);
        // The order matters: the view has to exist before there is a handle to measure, and the
        // wait makes sense only once a manager runs. Element 2 of geometry() is the width and
        // element 3 the height.
        if (!view || !server.startWindowManager() || !pumpUntil([&] { return geometry(handle)[2] == 600; }))
            return nullptr;
        return view;
    }

    // A caption panel in the scene of a 600 x 400 window, placed as below.
    CaptionPanel* addCaption()
    {
        CaptionPanel* caption = CaptionPanel::create();
        placeCaption(caption, 600, 400);
        scene->addChild(caption);
        return caption;
    }

    // Presses and releases the left button at a point of the window (pixels
    // from its top left).
    void clickAt(int x, int y)
    {
        // The pointer is moved to the point before the press, so the widget under it is found as
        // with a real pointer.
        client->motion(handle, x, y, x, y);
        client->button(handle, Button1, true, x, y, time);
        client->button(handle, Button1, false, x, y, time + 50);
        // Event times are in milliseconds. A first click is pressed at 1000 and released at 1050,
        // and the next is pressed at 2000, so two clicks in a row are too far apart to look like a
        // double click.
        time += 1000;
        pump();
    }

    // The panel 200 pixels below the window's top, clear of the caption
    // band that moves the window: its buttons span window rows 200 to 225.
    static void placeCaption(CaptionPanel* caption, int width, int height)
    {
        // Scene coordinates count upwards from the bottom while X rows count downwards from the
        // top. For a height of 400 the panel's y is 175, which is row 225. The buttons are 25 high
        // and stand on that line, so they reach up to row 200. The x is the window's right edge,
        // because the buttons extend to the left of the panel's position.
        caption->setPosition(float(width), float(height - 225));
    }
    // A click on the button of the tag, its row placed as above.
    void clickCaption(int tag, int width)
    {
        // Distance from the window's right edge to a point inside the button. Buttons are 45 wide,
        // so close covers 0 to 45, maximise and restore share 45 to 90, minimise covers 90 to 135
        // and the keep-on-top pair shares 135 to 180. A tag not named here gets 65, the place of
        // maximise and restore.
        const int fromRight = tag == CaptionPanel::kClose      ? 20
                              : tag == CaptionPanel::kMinimize ? 110
                              : tag == CaptionPanel::kKeepOnTop || tag == CaptionPanel::kKeepOnTopSelected ? 155
                                                                                                          : 65;
        // Row 212 is the middle of rows 200 to 225. In a window 600 wide, minimise is clicked at x
        // 490.
        clickAt(width - fromRight, 212);
    }

    // Another client takes the compositing manager's selection: from then
    // on new windows get their drop shadow.
    void startCompositor()
    {
        Display* display = client->display();
        const Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        // Owning this selection is how a compositing manager announces itself for screen 0. The
        // owner window is never mapped; it exists to hold the selection. Call this before
        // openWindow, as a window already open gets no shadow from it.
        XSetSelectionOwner(display, client->atom("_NET_WM_CM_S0"), owner, CurrentTime);
        // Waits until the server has handled the requests, so a window opened afterwards over
        // another connection finds the selection owned.
        XSync(display, False);
    }

    // The window just below the given one in the screen's stacking order
    // (0 when none).
    Window below(Window window)
    {
        Window root, parent;
        Window* children = nullptr;
        unsigned int count = 0;
        // XQueryTree lists the children from the bottom of the stack to the top, so the entry
        // before a window is the one directly beneath it. The given window must be a direct child
        // of the root, which holds as long as no window manager puts it into a frame.
        XQueryTree(client->display(), DefaultRootWindow(client->display()), &root, &parent, &children, &count);
        std::vector<Window> order(children, children + count);
        if (children)
            XFree(children);
        const auto at = std::find(order.begin(), order.end(), window);
        // With the order 5, 9, 7 the answer for 7 is 9. For 5, the lowest, it is 0, and so it is
        // for a window not in the list.
        return at == order.end() || at == order.begin() ? 0 : *(at - 1);
    }

    bool windowAttrib(GLViewImpl* view, int attrib) { return wndGetWindowAttrib(view->getWindow(), attrib) == 1; }

    engine::Scene* scene = nullptr;
    Window handle = 0;
    // Time stamp for the next press, in milliseconds; clickAt moves it on.
    Time time = 1000;
};

TEST_F(WindowWidgetsTest, HoverLeavesWhenThePointerLeavesTheWindow)
{
    GLViewImpl* view = openWindow(400, 300);
    ASSERT_NE(view, nullptr);
    PanelButton* button = PanelButton::createColorFrame(engine::Color3B::WHITE, engine::Color3B::WHITE,
                                                        engine::Size(100, 40));
    // With the anchor at zero the button covers x 0 to 100 and y 0 to 40 from the bottom. The
    // pointer's row 290 in a window 300 high is 10 above the bottom, so the point lies inside.
    button->setAnchorPoint(engine::Vec2::ZERO);
    button->setPosition(0, 0);
    scene->addChild(button);

    // The button's lower-left corner is the window's.
    client->motion(handle, 20, 290, 20, 290);
    ASSERT_TRUE(pumpUntil([&] { return button->isHovered(); }));
    EXPECT_EQ(EventBaseNode::getHoveredNode(), button);
    EXPECT_TRUE(button->getSelectedImage()->isVisible());

    // A leave event with no motion after it. No later pointer position can tell the button that it
    // lost the pointer, so the hover has to end through the leave event itself.
    client->crossing(handle, false);
    ASSERT_TRUE(pumpUntil([&] { return !button->isHovered(); }));
    EXPECT_FALSE(button->getSelectedImage()->isVisible());
    EXPECT_TRUE(button->getNormalImage()->isVisible());
}

TEST_F(WindowWidgetsTest, TheCaptionButtonsStandInARowFromTheRightEnd)
{
    ASSERT_NE(openWindow(600, 400), nullptr);
    CaptionPanel* caption = CaptionPanel::create();
    ASSERT_NE(caption, nullptr);
    // This is the order of the button list, which differs from the order on screen: maximise and
    // restore are two entries in one place, and so are the last three.
    const std::vector<int> order = {CaptionPanel::kClose,    CaptionPanel::kMaximize,  CaptionPanel::kRestore,
                                    CaptionPanel::kMinimize, CaptionPanel::kFloater,   CaptionPanel::kKeepOnTop,
                                    CaptionPanel::kKeepOnTopSelected};
    // ASSERT, because the loop below indexes the list by the expected size.
    ASSERT_EQ(caption->getButtons().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(caption->getButtons()[i]->getTag(), order[i]);
    // The x values are offsets from the panel's position in steps of 45. Two buttons share -45 and
    // three share -135, and at each of these places exactly one is shown. The tags are written as
    // plain numbers, so a renumbering shows up here.
    const struct {
        int tag;
        float x;
        bool shown;
    } expected[] = {{1, 0, true},      {2, -45, true},  {3, -45, false}, {4, -90, true},
                    {7, -135, false}, {5, -135, true}, {6, -135, false}};
    for (const auto& button : expected) {
        PanelButton* found = caption->getButton(button.tag);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getPositionX(), button.x) << button.tag;
        EXPECT_EQ(found->isVisible(), button.shown) << button.tag;
        EXPECT_TRUE(found->getContentSize().equals(engine::Size(45, 25)));
        // The anchor is the lower right corner, so x names a button's right edge: the one at -45
        // covers -90 to -45 and touches its neighbour at 0, which covers -45 to 0.
        EXPECT_TRUE(found->getAnchorPoint().equals(engine::Vec2(1, 0)));
    }
    // Without the top button the shared place at -135 goes to the floater button, which was hidden
    // until now.
    caption->showTopButton(false);
    EXPECT_TRUE(caption->getButton(CaptionPanel::kFloater)->isVisible());
    EXPECT_FALSE(caption->getButton(CaptionPanel::kKeepOnTop)->isVisible());
}

TEST_F(WindowWidgetsTest, CaptionButtonsChangeTheWindowsState)
{
    GLViewImpl* view = openManagedWindow();
    ASSERT_NE(view, nullptr);
    CaptionPanel* caption = addCaption();
    PanelButton* maximize = caption->getButton(CaptionPanel::kMaximize);
    PanelButton* restore = caption->getButton(CaptionPanel::kRestore);

    clickCaption(CaptionPanel::kMaximize, 600);
    // The manager answers asynchronously, and the state and the new size need not arrive together.
    // Waiting for both matters because the next step reads the width and clicks relative to it.
    ASSERT_TRUE(pumpUntil([&] { return view->isMaximized() && geometry(handle)[2] > 600; }));
    EXPECT_FALSE(maximize->isVisible());
    EXPECT_TRUE(restore->isVisible());
    // Both buttons stand in the same place, so a user can restore without moving the pointer along
    // the row.
    EXPECT_EQ(restore->getPositionX(), maximize->getPositionX());

    // The window's owner places the row again at the new right end.
    const int width = geometry(handle)[2];
    // The panel does not follow the window's size by itself. Left at x 600 it would no longer be
    // where clickCaption aims in the wider window.
    placeCaption(caption, width, geometry(handle)[3]);
    clickCaption(CaptionPanel::kRestore, width);
    ASSERT_TRUE(pumpUntil([&] { return !view->isMaximized() && geometry(handle)[2] == 600; }));
    EXPECT_TRUE(maximize->isVisible());
    EXPECT_FALSE(restore->isVisible());

    placeCaption(caption, 600, 400);
    clickCaption(CaptionPanel::kMinimize, 600);
    // Minimising comes last, because the steps before it need the window on screen to receive
    // clicks.
    ASSERT_TRUE(pumpUntil([&] { return windowAttrib(view, WND_ICONIFIED); }));
}

TEST_F(WindowWidgetsTest, TheCaptionFollowsAMaximiseMadeElsewhereWhenItEnters)
{
    GLViewImpl* view = openManagedWindow();
    ASSERT_NE(view, nullptr);
    // Maximised through the view and not through a caption button, so no click handler can have
    // swapped the buttons.
    view->maximize();
    ASSERT_TRUE(pumpUntil([&] { return view->isMaximized(); }));
    CaptionPanel* caption = CaptionPanel::create();
    // Created but not yet in a scene, the caption still shows its initial state. The swap comes
    // with addChild, and it is checked without running a frame.
    EXPECT_TRUE(caption->getButton(CaptionPanel::kMaximize)->isVisible());
    scene->addChild(caption);
    EXPECT_FALSE(caption->getButton(CaptionPanel::kMaximize)->isVisible());
    EXPECT_TRUE(caption->getButton(CaptionPanel::kRestore)->isVisible());
}

TEST_F(WindowWidgetsTest, KeepOnTopAndItsRelease)
{
    GLViewImpl* view = openManagedWindow();
    ASSERT_NE(view, nullptr);
    CaptionPanel* caption = addCaption();

    clickCaption(CaptionPanel::kKeepOnTop, 600);
    // The buttons swap on the click itself, so this is checked at once. The floating attribute and
    // the window property depend on the manager's answer and are waited for.
    EXPECT_FALSE(caption->getButton(CaptionPanel::kKeepOnTop)->isVisible());
    EXPECT_TRUE(caption->getButton(CaptionPanel::kKeepOnTopSelected)->isVisible());
    // The window manager keeps it above the others.
    EXPECT_TRUE(pumpUntil([&] {
        return windowAttrib(view, WND_FLOATING) && client->hasAtom(handle, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE");
    }));

    // The selected button took the place of the other, so this click lands on the same point as
    // the first one.
    clickCaption(CaptionPanel::kKeepOnTopSelected, 600);
    EXPECT_TRUE(caption->getButton(CaptionPanel::kKeepOnTop)->isVisible());
    EXPECT_FALSE(caption->getButton(CaptionPanel::kKeepOnTopSelected)->isVisible());
    EXPECT_TRUE(pumpUntil([&] {
        return !windowAttrib(view, WND_FLOATING) && !client->hasAtom(handle, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE");
    }));
}

TEST_F(WindowWidgetsTest, ReleasingKeepOnTopPutsTheShadowBackDirectlyBehindTheWindow)
{
    startCompositor();
    GLViewImpl* view = openWindow(600, 400);
    ASSERT_NE(view, nullptr);
    const Window shadow = view->getShadow()->getWindow();
    // below() answers 0 when nothing is beneath the window. A shadow of 0 would equal that answer
    // and let the later checks pass without any shadow.
    ASSERT_NE(shadow, 0u);
    ASSERT_TRUE(pumpUntil([&] { return below(handle) == shadow; }));
    addCaption();

    clickCaption(CaptionPanel::kKeepOnTop, 600);
    // Something comes between the window and its shadow.
    XRaiseWindow(client->display(), shadow);
    // The raise must have reached the server before the order is read. The shadow then lies on top
    // of the stack, and below(handle) gives some other window or 0.
    XSync(client->display(), False);
    ASSERT_NE(below(handle), shadow);
    clickCaption(CaptionPanel::kKeepOnTopSelected, 600);
    EXPECT_TRUE(pumpUntil([&] { return below(handle) == shadow; }));
}

TEST_F(WindowWidgetsTest, TheFloaterButtonStoresWhetherTheFloaterIsOpen)
{
    ASSERT_NE(openWindow(600, 400), nullptr);
    CaptionPanel* caption = CaptionPanel::create();
    PanelButton* floater = caption->getButton(CaptionPanel::kFloater);
    SettingData* settings = SettingData::getInstance();
    // The setting is turned on directly, without a floater behind it. applySkin then reads it and
    // gives the button its highlighted colour, skin entry 4.
    settings->showFloatingWindow.set(true);
    caption->applySkin();
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    ASSERT_TRUE(floater->getNormalImage()->getColor() == skin[4]);

    // No floater runs and none can be started here: the setting says so
    // and the button no longer stands out.
    floater->performClick();
    // The click ran through performClick, which needs no pointer, so the caption does not have to
    // be in the scene. The setting ends as false, and the button falls back to entry 10, the plain
    // colour.
    EXPECT_FALSE(settings->showFloatingWindow.get());
    EXPECT_TRUE(floater->getNormalImage()->getColor() == skin[10]);
}

TEST_F(WindowWidgetsTest, TheCloseButtonAsksTheWindowToClose)
{
    GLViewImpl* view = openWindow(600, 400);
    ASSERT_NE(view, nullptr);
    listen(view, "glview_window_onClose");
    addCaption();
    clickCaption(CaptionPanel::kClose, 600);
    // The whole list is compared, so a second close event from the same click would fail the test.
    EXPECT_EQ(events, (std::vector<std::string>{"glview_window_onClose"}));
}

TEST_F(WindowWidgetsTest, ASkinChangeRecoloursEveryCaptionButton)
{
    ASSERT_NE(openWindow(600, 400), nullptr);
    CaptionPanel* caption = CaptionPanel::create();
    SkinDataBase* skins = SkinDataBase::getInstance();
    skins->setCurSkin(1);
    SettingData::getInstance()->showFloatingWindow.set(true);
    // The caption was not added to a scene, so this also shows that a skin change reaches nodes
    // that are not on display.
    SkinNode::applySkinToAll();
    const SkinColorRecord& skin = skins->getCurSkinColor();
    for (PanelButton* button : caption->getButtons()) {
        // With the setting on, the floater button uses entry 4 both at rest and under the pointer.
        // The others use entry 10 at rest and 5 under the pointer. The caption colour, entry 9, is
        // common to them.
        const bool floater = button->getTag() == CaptionPanel::kFloater;
        EXPECT_TRUE(button->getNormalImage()->getColor() == skin[floater ? 4 : 10]) << button->getTag();
        EXPECT_TRUE(button->getSelectedImage()->getColor() == skin[floater ? 4 : 5]) << button->getTag();
        EXPECT_TRUE(button->getCaptionNode()->getColor() == skin[9]) << button->getTag();
    }
    // The setting and the current skin are shared by the whole process, so both are put back. The
    // last check uses this as well: with the setting off, the floater button has the plain entry
    // 10 again.
    SettingData::getInstance()->showFloatingWindow.set(false);
    skins->setCurSkin(0);
    SkinNode::applySkinToAll();
    EXPECT_TRUE(caption->getButton(CaptionPanel::kFloater)->getNormalImage()->getColor() ==
                skins->getCurSkinColor()[10]);
}

}  // namespace
