// The skinned dialog on an X server of each test's own (no window manager,
// no compositor unless a test plays one): its size, pixels and outline are
// read back from the server.
#include "RecordingControl.h"
#include "SkinFixture.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/CSkinDialog.h"
#include "os/DesktopDisplay.h"
#include "support/PrivateXServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

using namespace skintest;

namespace {

// The connection on which the tests read windows back and send events. SetUp checks that it is not
// null before a test body runs.
Display* display() { return os::desktopDisplay(); }

// The window's outline as one flag per pixel (all set without a shape).
std::vector<uint8_t> outlineOf(SkinWindow* window, int width, int height)
{
    int count = 0;
    int ordering = 0;
    XRectangle* rects =
        XShapeGetRectangles(display(), Window(window->nativeHandle()), ShapeBounding, &count, &ordering);
    // One byte per pixel, row by row: the flag of (x, y) is at y * width + x, the same order as
    // pixelsOf uses.
    std::vector<uint8_t> mask(size_t(width) * size_t(height), 0);
    // A shape may reach past the window, so each rectangle is clamped to the asked size; otherwise
    // the write below could run out of the mask.
    for (int i = 0; i < count; ++i)
        for (int y = std::max(0, int(rects[i].y)); y < std::min(height, rects[i].y + int(rects[i].height)); ++y)
            for (int x = std::max(0, int(rects[i].x)); x < std::min(width, rects[i].x + int(rects[i].width)); ++x)
                mask[size_t(y) * size_t(width) + size_t(x)] = 1;
    if (rects != nullptr)
        XFree(rects);
    return mask;
}

// The window's pixels as 0xRRGGBB.
std::vector<uint32_t> pixelsOf(SkinWindow* window, int width, int height)
{
    std::vector<uint32_t> out;
    // XGetImage raises an X error for a window that is not viewable or lies partly off the screen,
    // and Xlib's default handler ends the process on it. With the trap in place a failed read
    // comes back as an empty vector, which is why callers check the size before indexing.
    os::XErrorTrap trap(display());
    XImage* image = XGetImage(display(), Window(window->nativeHandle()), 0, 0, unsigned(width), unsigned(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return out;
    out.resize(size_t(width) * size_t(height));
    // The mask drops the top byte, which holds alpha when the window has a 32-bit depth, so the
    // results compare as plain colours.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[size_t(y) * size_t(width) + size_t(x)] = uint32_t(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

// A test writes its pictures, opens a dialog over layout text, acts on it, calls settle and then
// reads the outline, pixels or geometry from the server. Without settle in between, the server may
// still show the state before the action.
class CSkinDialogTest : public SkinTest {
protected:
    // What a test does to the server (a compositor's selection, say) stays
    // with it.
    PrivateXServer server;

    void SetUp() override
    {
        SkinTest::SetUp();
        ASSERT_TRUE(server.running());
        ASSERT_NE(display(), nullptr) << "the skin dialog tests need an X server";
        // The list of made controls is shared between tests, so it is emptied here; otherwise
        // counts and indexes into it would include controls of earlier tests.
        RecordingControl::made().clear();
    }

    // A dialog over the layout text, made in the test's folder.
    std::unique_ptr<CSkinDialog> open(const std::string& xml)
    {
        // The layout must be on disk before the dialog is constructed, because the constructor
        // already reads it.
        write("layout.xml", xml);
        auto dialog = std::make_unique<CSkinDialog>(folder.path(""), "layout.xml");
        EXPECT_TRUE(dialog->create("test"));
        settle(*dialog);
        return dialog;
    }

    // Lets the server and the dialog handle everything asked so far.
    static void settle(CSkinDialog& dialog)
    {
        // Handling an event can send new requests, whose own events arrive only after another
        // sync. One round could therefore leave a repaint or a child's move unhandled; three cover
        // such follow-ups.
        for (int round = 0; round < 3; ++round) {
            XSync(display(), False);
            dialog.skinWindow()->pumpEvents();
        }
    }

    static SkinRect childRect(ISkinControl* control)
    {
        Window root;
        int x = 0;
        int y = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned border = 0;
        unsigned depth = 0;
        // The server gives x and y relative to the parent window, so the result is in the dialog's
        // client coordinates. Right and bottom are exclusive: left 595 and width 16 give right
        // 611.
        XGetGeometry(display(), Window(control->window->nativeHandle()), &root, &x, &y, &width, &height, &border,
                     &depth);
        return SkinRect{x, y, x + int(width), y + int(height)};
    }

    void sendKey(CSkinDialog& dialog, KeySym symbol)
    {
        XEvent event{};
        event.xkey.type = KeyPress;
        event.xkey.display = display();
        event.xkey.window = Window(dialog.skinWindow()->nativeHandle());
        event.xkey.root = DefaultRootWindow(display());
        // A key event carries a keycode, not a symbol, so the symbol is looked up in the server's
        // current keyboard map.
        event.xkey.keycode = XKeysymToKeycode(display(), symbol);
        event.xkey.same_screen = True;
        XSendEvent(display(), event.xkey.window, True, KeyPressMask, &event);
        settle(dialog);
    }
};

// The start picture of the installer's background: transparent around a
// 5-pixel margin, a half-transparent band, opaque colours inside.
std::vector<Pixel> backgroundPicture(int width, int height)
{
    std::vector<Pixel> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Pixel& p = pixels[size_t(y) * size_t(width) + size_t(x)];
            // The margin is tested first, so the half-transparent band covers rows 5 to 19 only
            // between the side margins. Pixel lists blue, green, red and alpha, so the band is red
            // 200 at alpha 128. Inside, blue follows x and green follows y, which makes a shifted
            // picture show up as wrong colours.
            if (x < 5 || y < 5 || x >= width - 5 || y >= height - 5)
                p = Pixel{0, 0, 0, 0};
            else if (y < 20)
                p = Pixel{0, 0, 200, 128};
            else
                p = Pixel{uint8_t(x % 256), uint8_t(y % 256), 90, 255};
        }
    return pixels;
}

TEST_F(CSkinDialogTest, TransparentBackgroundKeepsExactlyItsVisiblePixelsAsItsShape)
{
    const int W = 615;
    const int H = 415;
    write("images/img_bg1.png", rgbaPngBytes(W, H, backgroundPicture(W, H)));
    write("images/img_bg4.png", rgbaPngBytes(W, 109, solid(W, 109, Pixel{0, 200, 0, 255})));
    // This picture and the next are opaque over the whole window but hidden in the layout. Were
    // one drawn, the transparent margin would vanish from the shape.
    write("images/img_bg3.png", rgbaPngBytes(W, H, solid(W, H, Pixel{200, 0, 0, 255})));
    write("images/img_bg2.png", rgbaPngBytes(W, H, solid(W, H, Pixel{0, 0, 0, 255})));
    // The paths use backslashes although the pictures were written with forward slashes, so
    // loading them also depends on the separators being converted.
    auto dialog = open(R"(<?xml version="1.0" encoding="UTF-8"?>
        <Window size="615,415" bkcolor="#c5c5c5" windowtype="transparent">
          <Font name="微软雅黑" size="40" tag="font3"/>
          <Image id="1" path="images\img_bg1.png" pos="0,0,0,0,615,415"/>
          <Image id="2" path="images\img_bg4.png" pos="0,0,0,406,615,109"/>
          <Image id="3" path="images\img_bg3.png" pos="0,0,0,0,615,415" visible="false"/>
          <Image id="4" path="images\img_bg2.png" pos="0,0,0,0,615,415" visible="false"/>
        </Window>)");
    SkinWindow* window = dialog->skinWindow();
    // Without per-pixel alpha the window can only leave out its transparent pixels by means of a
    // shape, which is the way this test checks.
    ASSERT_FALSE(window->hasPerPixelAlpha()) << "the test server runs no compositor";
    EXPECT_EQ(window->clientWidth(), W);
    EXPECT_EQ(window->clientHeight(), H);
    // The strip starts collapsed, as the background dialog keeps it.
    dialog->findImage(2)->image->setSize(615.f, 0.f);
    window->invalidate();
    settle(*dialog);

    const std::vector<uint8_t> shape = outlineOf(window, W, H);
    const std::vector<Pixel> picture = backgroundPicture(W, H);
    // Alpha above 0 is enough to belong to the shape, so the band at alpha 128 is kept whole and
    // just the 5-pixel margin is cut away.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(shape[size_t(y) * W + x], picture[size_t(y) * W + x].a > 0 ? 1 : 0) << x << "," << y;

    const std::vector<uint32_t> pixels = pixelsOf(window, W, H);
    ASSERT_EQ(pixels.size(), size_t(W) * H);
    // Red is 90, green is y = 100 and blue is 300 % 256 = 44, which gives 0x5A642C.
    EXPECT_EQ(pixels[size_t(100) * W + 300], uint32_t(90 << 16 | 100 << 8 | (300 % 256)));
    // Column 609 is the last one inside, as the right margin starts at 615 - 5 = 610. Blue is 609
    // % 256 = 97 and green 400 % 256 = 144.
    EXPECT_EQ(pixels[size_t(400) * W + 610 - 1], uint32_t(90 << 16 | (400 % 256) << 8 | (609 % 256)));
    const uint32_t band = pixels[size_t(10) * W + 300];
    // Premultiplied red would be 200 * 128 / 255, about 100. The expected 200 means the
    // multiplication is undone, and the tolerance covers the rounding on the way there and back.
    EXPECT_NEAR(int(band >> 16), 200, 2) << "half-transparent pixels are drawn opaque in their own colour";
    EXPECT_EQ(band & 0xFFFF, 0u);

    // The options strip slides open at the bottom; its top rows show.
    scaleTo(dialog->findImage(2)->image, nullptr, 0.12f, 615.f, 109.f);
    // Eight steps of 0.02 make 0.16, more than the 0.12 asked for, so the strip has its full
    // height afterwards. Only 415 - 406 = 9 of its 109 rows fit in the window.
    for (int step = 0; step < 8; ++step)
        stepAllActions(actionList(), 0.02f, window);
    settle(*dialog);
    const std::vector<uint32_t> opened = pixelsOf(window, W, H);
    EXPECT_EQ(opened[size_t(410) * W + 300], 0x00C800u);
    // This point lies in the picture's transparent margin, so it was outside the first shape. It
    // belongs to the new one only if the shape is worked out again as the strip grows.
    EXPECT_EQ(outlineOf(window, W, H)[size_t(412) * W + 2], 1) << "the strip is opaque at the margin too";
}

// Owns the compositing manager's selection while it lives, as a running
// compositor does.
class PretendCompositor {
public:
    // A compositing manager announces itself by owning the selection _NET_WM_CM_S followed by the
    // screen number. A selection needs a window as its owner, hence the 1 by 1 window, which is
    // never shown.
    PretendCompositor()
        : m_owner(XCreateSimpleWindow(display(), DefaultRootWindow(display()), 0, 0, 1, 1, 0, 0, 0))
        , m_selection(XInternAtom(
              display(), ("_NET_WM_CM_S" + std::to_string(DefaultScreen(display()))).c_str(), False))
    {
        XSetSelectionOwner(display(), m_selection, m_owner, CurrentTime);
        XSync(display(), False);
    }
    // Destroying the owner window also gives up the selection, so the server is again without a
    // compositor.
    ~PretendCompositor()
    {
        XDestroyWindow(display(), m_owner);
        XSync(display(), False);
    }

private:
    Window m_owner;
    Atom m_selection;
};

TEST_F(CSkinDialogTest, TransparentWindowUnderACompositorKeepsItsAlphaAndNoShape)
{
    // The selection must be owned before the dialog opens: the depth of an X window is fixed when
    // it is created and cannot gain an alpha channel later.
    PretendCompositor compositor;
    write("images/half.png", rgbaPngBytes(4, 4, solid(4, 4, Pixel{0, 0, 200, 128})));
    auto dialog = open(R"(<Window size="40,30" windowtype="transparent">
                            <Image path="images\half.png" id="1" pos="0,0,10,10,4,4"/></Window>)");
    SkinWindow* window = dialog->skinWindow();
    ASSERT_TRUE(window->hasPerPixelAlpha());
    XImage* image = XGetImage(display(), Window(window->nativeHandle()), 0, 0, 40, 30, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // The picture covers columns and rows 10 to 13, so (12, 12) is inside it and (2, 2) is bare
    // window.
    const unsigned long inside = XGetPixel(image, 12, 12);
    const unsigned long outside = XGetPixel(image, 2, 2);
    XDestroyImage(image);
    EXPECT_EQ(inside >> 24, 128u);
    // The server's pixels hold colour already multiplied by alpha: 200 * 128 / 255 is about 100.
    EXPECT_NEAR(double(inside >> 16 & 0xFF), 100, 1) << "premultiplied red";
    EXPECT_EQ(outside, 0u) << "fully transparent outside the picture";
    const std::vector<uint8_t> shape = outlineOf(window, 40, 30);
    // All 40 * 30 pixels are in the outline, so transparency comes from alpha alone here.
    EXPECT_EQ(std::count(shape.begin(), shape.end(), 1), 1200);
}

TEST_F(CSkinDialogTest, NormalWindowPaintsBackgroundCustomPicturesThenTexts)
{
    write("images/red.bmp", bmpBytes(2, 2, 24, solid(2, 2, Pixel{0, 0, 255, 255})));
    // Counts its paints and covers only the left 30 of 60 columns, so background and custom
    // drawing can both be seen in one picture of the window. The size checks run inside the paint
    // itself.
    class Custom : public CSkinDialog {
    public:
        using CSkinDialog::CSkinDialog;
        int painted = 0;

    protected:
        void drawCustom(cairo_t* target, int width, int height) override
        {
            ++painted;
            EXPECT_EQ(width, 60);
            EXPECT_EQ(height, 40);
            cairo_set_source_rgb(target, 0, 0, 1);
            cairo_rectangle(target, 0, 0, 30, 40);
            cairo_fill(target);
        }
    };
    write("layout.xml", R"(<Window size="60,40" bkcolor="#5ba900">
                             <Image path="images\red.bmp" id="1" pos="0,0,20,10,20,20"/></Window>)");
    // Built by hand because open makes a plain CSkinDialog, which would not call this drawing.
    Custom dialog(folder.path(""), "layout.xml");
    ASSERT_TRUE(dialog.create());
    settle(dialog);
    // The server decides how often a window is exposed, so the number of paints has only a lower
    // bound.
    EXPECT_GE(dialog.painted, 1);
    const std::vector<uint32_t> pixels = pixelsOf(dialog.skinWindow(), 60, 40);
    ASSERT_EQ(pixels.size(), 2400u);
    // The four points separate the layers. The picture covers columns 20 to 39 and rows 10 to 29,
    // so row 5 shows background and custom drawing alone, while columns 25 and 35 of row 15 show
    // the picture over the custom half and over the bare half.
    EXPECT_EQ(pixels[size_t(5) * 60 + 50], 0x00A95Bu) << "background #5ba900: red 0, green a9, blue 5b";
    EXPECT_EQ(pixels[size_t(5) * 60 + 5], 0x0000FFu) << "the custom drawing covers the background";
    EXPECT_EQ(pixels[size_t(15) * 60 + 25], 0xFF0000u) << "pictures come over the custom drawing";
    EXPECT_EQ(pixels[size_t(15) * 60 + 35], 0xFF0000u);
    std::vector<uint8_t> shape = outlineOf(dialog.skinWindow(), 60, 40);
    EXPECT_EQ(std::count(shape.begin(), shape.end(), 1), 2400) << "no outline without key or corners";
}

TEST_F(CSkinDialogTest, AnchoredControlsFollowTheClientSize)
{
    // Makers must be registered before open, because the dialog creates its controls while it is
    // being created.
    RecordingControl::registerFor({"Button", "Edit"});
    // The first number of pos is the anchor, the last four are two offsets, width and height. With
    // anchor 0 the offsets count from the left and top, with 1 from the right and top, with 3 from
    // the right and bottom.
    auto dialog = open(R"(<Window size="615,415">
                            <Button pos="3,0,20,10,16,12" text="ok" id="6001" trans="true"/>
                            <Edit pos="0,0,5,6,100,20"/>
                            <Button pos="1,0,40,8,10,10"/>
                          </Window>)");
    ASSERT_EQ(dialog->controls().size(), 3u);
    ISkinControl* corner = dialog->controls()[0].get();
    // 615 - 20 = 595 and 415 - 10 = 405; adding 16 by 12 gives 611 and 417. The control may reach
    // past the client area and is not clipped to it.
    EXPECT_EQ(childRect(corner), (SkinRect{595, 405, 611, 417}));
    EXPECT_EQ(corner->parentBackground, dialog->backgroundSurface());
    EXPECT_EQ(dialog->controls()[1]->parentBackground, nullptr);

    SkinRect at = dialog->skinWindow()->rect();
    // Only the size changes. The corner button moves to 700 - 20 = 680 and 500 - 10 = 490, the top
    // right one to 700 - 40 = 660, and the edit stays where it was.
    dialog->skinWindow()->setRect(SkinRect{at.left, at.top, at.left + 700, at.top + 500});
    settle(*dialog);
    EXPECT_EQ(childRect(corner), (SkinRect{680, 490, 696, 502}));
    EXPECT_EQ(childRect(dialog->controls()[1].get()), (SkinRect{5, 6, 105, 26}));
    EXPECT_EQ(childRect(dialog->controls()[2].get()), (SkinRect{660, 8, 670, 18}));
    // The control holds a bare pointer to the dialog's surface, so after a resize it must be the
    // one the dialog has now; an old one could point to a surface that is gone.
    EXPECT_EQ(corner->parentBackground, dialog->backgroundSurface()) << "handed again after the resize";
}

TEST_F(CSkinDialogTest, ControlsAreMadeInDocumentOrderWithTheirAttributesAndChildren)
{
    RecordingControl::registerFor({"Button", "Progress", "Flash"});
    // The true makes the creation of this control's window fail, so the slider is made and then
    // dropped again.
    registerSkinControl("Slider", [] { return std::make_unique<RecordingControl>("Slider", true); });
    // An element registered with an empty maker must be passed over like one that was never
    // registered.
    registerSkinControl("ListBox", nullptr);
    auto dialog = open(R"(<Window size="200,100">
                            <Progress id="1" show="false" pos="0,0,1,2,3,4"/>
                            <Slider id="2"/>
                            <Unknown id="9"/>
                            <ListBox id="8"/>
                            <Button text="安装" id="3" enable="false" fontnormalcolor="5ba900"><Item/><Group/></Button>
                            <Flash id="4"/>
                          </Window>)");
    std::vector<std::string> order;
    for (const auto& control : dialog->controls())
        order.push_back(static_cast<RecordingControl*>(control.get())->element);
    EXPECT_EQ(order, (std::vector<std::string>{"Progress", "Button", "Flash"}));
    // The four are progress, slider, button and flash, in this order. The dropped slider keeps its
    // slot as a null pointer, so the indexes still follow the order of making.
    ASSERT_EQ(RecordingControl::made().size(), 4u) << "the slider was made, its window failed";
    EXPECT_EQ(RecordingControl::made()[1], nullptr) << "a control without a window is not kept";

    auto* button = static_cast<RecordingControl*>(dialog->controls()[1].get());
    // The control sees its attributes in document order and unchanged, including those the base
    // class acts on; the checks below read their effect on the window. The colour is read without
    // a leading # as well.
    EXPECT_EQ(button->attributes,
              (std::vector<std::pair<std::string, std::string>>{
                  {"text", "安装"}, {"id", "3"}, {"enable", "false"}, {"fontnormalcolor", "5ba900"}}));
    EXPECT_EQ(button->children, (std::vector<std::string>{"Item", "Group"}));
    EXPECT_EQ(button->window->text(), "安装");
    EXPECT_EQ(button->window->id(), 3);
    EXPECT_FALSE(button->window->isEnabled());
    EXPECT_EQ(button->fontNormalColor, 0x5BA900u);
    EXPECT_FALSE(dialog->controls()[0]->window->isVisible());
    EXPECT_EQ(dialog->controls()[0]->height, 4);
}

TEST_F(CSkinDialogTest, BaseAttributesNeedAWindowAndTakeOnlyExactValues)
{
    // Attributes set while there is no window are ignored, so anchor and trans keep their
    // defaults. Creation on the base class reports success although it makes no window, so its
    // result alone does not prove that one exists.
    ISkinControl windowless;
    windowless.setAttribute("pos", "3,0,20,10,16,12");
    windowless.setAttribute("trans", "true");
    EXPECT_EQ(windowless.anchor, 0);
    EXPECT_FALSE(windowless.trans);
    EXPECT_TRUE(windowless.createControlWindow(nullptr));
    EXPECT_EQ(windowless.window, nullptr);

    RecordingControl::registerFor({"Button"});
    auto dialog = open(R"(<Window size="100,100"><Button/></Window>)");
    ISkinControl* control = dialog->controls()[0].get();
    struct Case {
        const char* name;
        const char* value;
        bool visible;
        bool enabled;
        bool trans;
    };
    // All rows act on the same control, so each starts from what the one before left: show="1"
    // hides it and it stays hidden through the rows below. Only the exact text "true" switches a
    // flag on; "TRUE", "1" and "yes" switch it off.
    const Case cases[] = {
        {"show", "true", true, true, false},   {"show", "TRUE", false, true, false},
        {"show", "1", false, true, false},     {"enable", "yes", false, false, false},
        {"enable", "true", false, true, false}, {"trans", "True", false, true, false},
        {"trans", "true", false, true, true},
    };
    for (const Case& c : cases) {
        control->setAttribute(c.name, c.value);
        EXPECT_EQ(control->window->isVisible(), c.visible) << c.name << "=" << c.value;
        EXPECT_EQ(control->window->isEnabled(), c.enabled) << c.name << "=" << c.value;
        EXPECT_EQ(control->trans, c.trans) << c.name << "=" << c.value;
    }
    // Pairs each attribute name with the member it must fill, so a new colour attribute needs just
    // one more row here.
    const std::pair<const char*, SkinColor ISkinControl::*> colours[] = {
        {"fontdefaultcolor", &ISkinControl::fontDefaultColor}, {"fontnormalcolor", &ISkinControl::fontNormalColor},
        {"fontselcolor", &ISkinControl::fontSelColor},         {"fontdiscolor", &ISkinControl::fontDisColor},
        {"fontreadonlycolor", &ISkinControl::fontReadOnlyColor}, {"bkcolor", &ISkinControl::bkColor},
    };
    for (const auto& [name, field] : colours) {
        control->setAttribute(name, "#123456");
        EXPECT_EQ(control->*field, 0x123456u) << name;
    }
    // The layout names no font for the button, so it has the manager's default one.
    EXPECT_EQ(control->font, CSkinResourceManager::getInstance().defaultFont());
}

TEST_F(CSkinDialogTest, TransparentControlCopiesTheParentBackgroundUnderIt)
{
    RecordingControl::registerFor({"Button"});
    // Layout colours are written blue, green, red, so #0000ff is red, and Pixel holds red third.
    auto dialog = open(R"(<Window size="40,30" bkcolor="#0000ff"><Button pos="0,0,10,5,8,6" trans="true"/>
                          <Button pos="0,0,20,5,8,6"/></Window>)");
    ISkinControl* see = dialog->controls()[0].get();
    ISkinControl* opaque = dialog->controls()[1].get();
    // The canvas is as large as the control, and its first and last pixel are checked to show that
    // the copy fills it. For the control without trans the call draws nothing and the canvas stays
    // transparent.
    Canvas through(8, 6);
    see->drawParentBackground(see->window.get(), through.cr);
    EXPECT_EQ(through.at(0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(through.at(7, 5), (Pixel{0, 0, 255, 255}));
    Canvas plain(8, 6);
    opaque->drawParentBackground(opaque->window.get(), plain.cr);
    EXPECT_EQ(plain.at(3, 3).a, 0);
}

TEST_F(CSkinDialogTest, EscapeAndEnterChangeNothing)
{
    auto dialog = open(R"(<Window size="80,60" bkcolor="#102030"/>)");
    const SkinRect before = dialog->skinWindow()->rect();
    // The keys go through the server and the dialog's event handling, unlike the direct calls
    // below, which check only the answer: true means the key is swallowed, false that it goes on.
    for (KeySym key : {XK_Escape, XK_Return, XK_KP_Enter}) {
        sendKey(*dialog, key);
        EXPECT_FALSE(dialog->ended());
        EXPECT_TRUE(dialog->skinWindow()->isVisible());
        EXPECT_EQ(dialog->skinWindow()->rect(), before);
    }
    EXPECT_TRUE(dialog->PreTranslateMessage(CSkinDialog::KEY_ESCAPE));
    EXPECT_TRUE(dialog->PreTranslateMessage(CSkinDialog::KEY_ENTER));
    EXPECT_FALSE(dialog->PreTranslateMessage('a'));
}

TEST_F(CSkinDialogTest, QuitCommandEndsTheLoopAndOthersAreNotTaken)
{
    auto dialog = open(R"(<Window size="80,60"/>)");
    // The result tells whether the dialog took the command itself. Minimising is taken too, but
    // does not end the dialog.
    EXPECT_FALSE(dialog->OnCommand(6001));
    EXPECT_FALSE(dialog->ended());
    EXPECT_TRUE(dialog->OnCommand(CSkinDialog::COMMAND_MINIMIZE));
    EXPECT_FALSE(dialog->ended());
    EXPECT_TRUE(dialog->OnCommand(CSkinDialog::COMMAND_QUIT));
    EXPECT_TRUE(dialog->quitPosted());
    // The quit was posted before the loop starts, so runModal has to notice it and return 0 rather
    // than wait for events.
    EXPECT_EQ(dialog->runModal(), 0);
}

TEST_F(CSkinDialogTest, ClosingTheWindowEndsItsModalRun)
{
    auto dialog = open(R"(<Window size="80,60"/>)");
    XEvent close{};
    // This is the message a window manager sends when the user closes a window: type WM_PROTOCOLS,
    // 32-bit format, and the WM_DELETE_WINDOW atom as its first value.
    close.xclient.type = ClientMessage;
    close.xclient.window = Window(dialog->skinWindow()->nativeHandle());
    close.xclient.message_type = XInternAtom(display(), "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(display(), "WM_DELETE_WINDOW", False));
    XSendEvent(display(), close.xclient.window, False, NoEventMask, &close);
    // The message is flushed but not settled, so that the modal loop is what handles it. Its
    // result 2 differs from the 0 of a quit command.
    XFlush(display());
    EXPECT_EQ(dialog->runModal(), 2);
}

TEST_F(CSkinDialogTest, RoundCornersCutTheOutlineOnlyWithBothSizes)
{
    auto round = open(R"(<Window size="100,80" roundcorner="8,8" bkcolor="#ffffff"/>)");
    const std::vector<uint8_t> shape = outlineOf(round->skinWindow(), 100, 80);
    // The rounded rectangle reaches one pixel past the right and bottom
    // edges, so that corner is cut a little less.
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 79}, {100, 80}})
        EXPECT_EQ(x < 100 && y < 80 ? shape[size_t(y) * 100 + x] : 0, 0) << x << "," << y;
    // The points fit corners of radius 4, so the 8 is the full width of the rounding. The centre
    // of pixel (1, 1) lies about 3.5 from the arc's centre at (4, 4) and is kept, that of (0, 0)
    // about 4.9 and is cut.
    for (auto [x, y] : {std::pair{50, 40}, {1, 1}, {4, 0}, {0, 40}, {99, 40}, {98, 78}})
        EXPECT_EQ(shape[size_t(y) * 100 + x], 1) << x << "," << y;

    // A zero in either size turns the rounding off, so all 100 * 80 = 8000 pixels remain.
    auto flat = open(R"(<Window size="100,80" roundcorner="8,0"/>)");
    const std::vector<uint8_t> whole = outlineOf(flat->skinWindow(), 100, 80);
    EXPECT_EQ(std::count(whole.begin(), whole.end(), 1), 8000);
}

TEST_F(CSkinDialogTest, ColourKeyCutsOutTheBackground)
{
    write("images/red.bmp", bmpBytes(2, 2, 24, solid(2, 2, Pixel{0, 0, 255, 255})));
    write("layout.xml", R"(<Window size="50,40" bkcolor="#ff00ff">
                             <Image path="images\red.bmp" id="1" pos="0,0,10,10,20,20"/></Window>)");
    CSkinDialog dialog(folder.path(""), "layout.xml");
    // The key equals the background colour and is set before create, so the first outline already
    // leaves out the background. That is also why the helper open, which creates at once, is not
    // used here.
    dialog.setColorKey(0xFF00FF);
    ASSERT_TRUE(dialog.create());
    settle(dialog);
    const std::vector<uint8_t> shape = outlineOf(dialog.skinWindow(), 50, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(shape[size_t(y) * 50 + x], x >= 10 && x < 30 && y >= 10 && y < 30 ? 1 : 0) << x << "," << y;
}

TEST_F(CSkinDialogTest, ResizingLayoutsAnswerEdgesAndCorners)
{
    auto fixed = open(R"(<Window size="100,80"/>)");
    const SkinRect f = fixed->skinWindow()->rect();
    // Without resizing the left edge answers as client area, so the frame offers nothing to drag.
    // hitTest takes screen coordinates, hence the window's own position is added.
    EXPECT_EQ(fixed->hitTest(f.left, f.top + 40), SkinWindow::HIT_CLIENT);

    auto dialog = open(R"(<Window size="100,80" resizing="true"/>)");
    const SkinRect r = dialog->skinWindow()->rect();
    struct Case {
        int x, y, hit;
    };
    // An edge is 3 pixels deep: column 2 is still left, column 3 is client. Corners reach further,
    // 6 pixels along both sides, so (5, 5) is top left although it lies beyond both edges, and on
    // the left side the bottom corner starts at row 80 - 6 = 74.
    const Case cases[] = {
        {0, 40, SkinWindow::HIT_LEFT},          {2, 40, SkinWindow::HIT_LEFT},
        {3, 40, SkinWindow::HIT_CLIENT},        {99, 40, SkinWindow::HIT_RIGHT},
        {50, 0, SkinWindow::HIT_TOP},           {50, 79, SkinWindow::HIT_BOTTOM},
        {0, 0, SkinWindow::HIT_TOP_LEFT},       {5, 5, SkinWindow::HIT_TOP_LEFT},
        {99, 0, SkinWindow::HIT_TOP_RIGHT},     {0, 79, SkinWindow::HIT_BOTTOM_LEFT},
        {99, 79, SkinWindow::HIT_BOTTOM_RIGHT}, {1, 74, SkinWindow::HIT_BOTTOM_LEFT},
        {1, 73, SkinWindow::HIT_LEFT},          {50, 40, SkinWindow::HIT_CLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialog->hitTest(r.left + c.x, r.top + c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(CSkinDialogTest, MaximisingTakesTheWorkAreaAndRestoreGivesTheRectangleBack)
{
    RecordingControl::registerFor({"Button"});
    auto dialog = open(R"(<Window size="120,90"><Button pos="3,0,20,10,10,10"/></Window>)");
    const SkinRect before = dialog->skinWindow()->rect();
    const SkinRect work = dialog->skinWindow()->workArea();
    dialog->maximizeToWorkArea();
    settle(*dialog);
    EXPECT_EQ(dialog->skinWindow()->rect(), work);
    // The button is anchored 20 from the right, so it follows the wider client. After restore it
    // is back at 120 - 20 = 100.
    EXPECT_EQ(childRect(dialog->controls()[0].get()).left, work.width() - 20);
    dialog->restore();
    settle(*dialog);
    EXPECT_EQ(dialog->skinWindow()->rect(), before);
    EXPECT_EQ(childRect(dialog->controls()[0].get()).left, 100);
}

// A window manager of the test's own on a second connection, taking
// windows in as a reparenting manager does: what a window asks before it is
// shown is done as asked, its map puts it into a frame first placed
// elsewhere, and the frame moves to the place asked without a word to the
// window, as the window has not moved on the screen as the manager sees it.
class FramingManager {
public:
    // With this mask the server no longer carries out the map and configure requests of other
    // clients on top-level windows but passes them here as events. The manager must therefore
    // exist before the dialog is created, or those requests would take effect directly.
    explicit FramingManager(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
    {
        if (m_display != nullptr)
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureRedirectMask);
        XSync(m_display, False);
    }
    ~FramingManager()
    {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }
    bool running() const { return m_display != nullptr; }

    // Does what the window asked until it asks to be shown; then puts it
    // into a new frame at (0, 0), not yet shown. False when it never asked
    // (its requests are in the server when this is called).
    bool takeIn(Window window)
    {
        // The sync brings the events that the server already holds into the local queue, so an
        // empty queue below means that the window has not asked to be shown.
        XSync(m_display, False);
        for (;;) {
            if (XPending(m_display) == 0)
                return false;
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == ConfigureRequest && event.xconfigurerequest.window == window) {
                const XConfigureRequestEvent& asked = event.xconfigurerequest;
                XWindowChanges changes{asked.x, asked.y, asked.width, asked.height, asked.border_width,
                                       asked.above, asked.detail};
                // The mask limits the change to what was asked. The other fields of the event
                // merely repeat the present geometry, which is also why a place is remembered only
                // when x or y is in the mask.
                XConfigureWindow(m_display, window, unsigned(asked.value_mask), &changes);
                if (asked.value_mask & (CWX | CWY))
                    m_asked = {asked.x, asked.y};
            } else if (event.type == MapRequest && event.xmaprequest.window == window) {
                // The map is not carried out here: the window stays hidden until
                // showAtTheAskedPlace.
                break;
            }
        }
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, window, &attributes);
        m_frame = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, unsigned(attributes.width),
                                      unsigned(attributes.height), 0, 0, 0);
        // The window now lies at (0, 0) of a frame at (0, 0), so its place on the screen is for
        // the moment not the one it asked for. A dialog that reads its position now gets this
        // passing place.
        XReparentWindow(m_display, window, m_frame, 0, 0);
        XSync(m_display, False);
        return true;
    }

    // The frame moved where the window asked to be, and both shown.
    void showAtTheAskedPlace(Window window)
    {
        // Moving the frame leaves the window's place within it unchanged, so the server sends the
        // window no ConfigureNotify. The window is mapped before its frame and so appears together
        // with it.
        XMoveWindow(m_display, m_frame, m_asked.first, m_asked.second);
        XMapWindow(m_display, window);
        XMapWindow(m_display, m_frame);
        XSync(m_display, False);
    }

    // The frame moved by the manager later (a drag), and the window told
    // where it now lies on the screen.
    void moveTo(Window window, int x, int y)
    {
        XMoveWindow(m_display, m_frame, x, y);
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, window, &attributes);
        XEvent notice{};
        // The server tells a window nothing when its parent moves, so a manager sends this notice
        // itself, with the place on the screen. The window sits at the frame's corner, so the
        // frame's x and y are also its own; the size is repeated unchanged.
        notice.xconfigure.type = ConfigureNotify;
        notice.xconfigure.event = window;
        notice.xconfigure.window = window;
        notice.xconfigure.x = x;
        notice.xconfigure.y = y;
        notice.xconfigure.width = attributes.width;
        notice.xconfigure.height = attributes.height;
        XSendEvent(m_display, window, False, StructureNotifyMask, &notice);
        XSync(m_display, False);
    }

    std::pair<int, int> asked() const { return m_asked; }

private:
    Display* m_display;
    Window m_frame = None;
    // Stays at (-1, -1) until the window has asked for a place.
    std::pair<int, int> m_asked{-1, -1};
};

// A dialog that keeps every place on the screen it is told of.
class PlacesDialog : public CSkinDialog {
public:
    using CSkinDialog::CSkinDialog;
    // Only records the place and does not pass the call on to the base class.
    void onMove(int x, int y) override { places.emplace_back(x, y); }
    std::vector<std::pair<int, int>> places;
};

TEST_F(CSkinDialogTest, ADialogTakenIntoAFrameIsToldOnlyThePlacesItReallyHas)
{
    // Declared before the dialog so that it outlives it: closing the manager's connection destroys
    // its frame together with the window inside.
    FramingManager manager(server.display());
    ASSERT_TRUE(manager.running());
    write("layout.xml", R"(<Window size="200,150"/>)");
    PlacesDialog dialog(folder.path(""), "layout.xml");
    ASSERT_TRUE(dialog.create("test"));
    // takeIn looks only at requests that have reached the server, so the dialog's own must be sent
    // off first.
    XSync(display(), False);
    const Window window = Window(dialog.skinWindow()->nativeHandle());
    ASSERT_TRUE(manager.takeIn(window));
    const SkinRect work = dialog.skinWindow()->workArea();
    // A new dialog asks for the middle of the work area. With one of 1024 by 768 at (0, 0) that is
    // (1024 - 200) / 2 = 412 and (768 - 150) / 2 = 309.
    const std::pair<int, int> centre{work.left + (work.width() - 200) / 2, work.top + (work.height() - 150) / 2};
    ASSERT_EQ(manager.asked(), centre);

    // The dialog hears of its own move while the manager's frame is not
    // placed yet: the frame's passing place is none of the dialog's.
    settle(dialog);
    manager.showAtTheAskedPlace(window);
    settle(dialog);
    // Exactly one entry is expected: neither the frame's first place at (0, 0) nor a repeat of the
    // centre may be reported.
    EXPECT_EQ(dialog.places, (std::vector<std::pair<int, int>>{centre}));

    manager.moveTo(window, 40, 30);
    settle(dialog);
    EXPECT_EQ(dialog.places.back(), std::make_pair(40, 30));
}

TEST_F(CSkinDialogTest, SizeLimitsComeFromTheLayoutOrTheWorkArea)
{
    // The limits are taken per axis: the 0 in maxinfo leaves the width to the work area, while the
    // height keeps its 600.
    auto dialog = open(R"(<Window size="200,150" mininfo="100,80" maxinfo="0,600"/>)");
    const SkinRect work = dialog->skinWindow()->workArea();
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display(), Window(dialog->skinWindow()->nativeHandle()), &hints, &supplied));
    EXPECT_EQ(hints.min_width, 100);
    EXPECT_EQ(hints.min_height, 80);
    EXPECT_EQ(hints.max_width, work.width()) << "0 takes the work area";
    EXPECT_EQ(hints.max_height, 600);

    auto system = open(R"(<Window size="200,150" mininfo="100,80" default="true"/>)");
    XSizeHints none{};
    // Either outcome will do: no size hints on the window at all, or hints without a minimum. The
    // flag is looked at only if hints could be read, since the struct is otherwise just zeros.
    EXPECT_FALSE(XGetWMNormalHints(display(), Window(system->skinWindow()->nativeHandle()), &none, &supplied) &&
                 (none.flags & PMinSize))
        << "the system's frame keeps the system's limits";
}

TEST_F(CSkinDialogTest, LayoutThatCannotBeReadGivesAnEmptyWindowThatStillPaints)
{
    CSkinDialog dialog(folder.path(""), "missing.xml");
    // Zero before create shows that the constructor has already tried the layout. Creation still
    // succeeds, with no controls.
    EXPECT_EQ(dialog.layoutWidth(), 0);
    ASSERT_TRUE(dialog.create());
    settle(dialog);
    EXPECT_TRUE(dialog.controls().empty());
    // Forces a paint with nothing from a layout to draw. There is no value to compare; the test
    // passes if the paint gets through.
    dialog.skinWindow()->invalidate();
    dialog.skinWindow()->update();

    // This dialog is never created: the choice of frame is already made by the constructor.
    CSkinDialog plain("", "");
    EXPECT_TRUE(plain.defaultFrame()) << "no layout: the system's frame";
}

} // namespace
