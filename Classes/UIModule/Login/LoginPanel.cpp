/*
 * Keeps one full-window background layer alive through s_instance and hands it to the world scene
 * through a small adapter, SignInScreens. show makes sure the layer exists and raises the scene's
 * sign-in flag; close lowers the flag, forgets the pointer and detaches the layer. The layer is
 * made on demand, and both close and the destructor clear the pointer, so the next getInstance
 * builds a fresh one.
 */
#include "Classes/UIModule/Login/LoginPanel.h"

#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/Login/LoginView.h"
#include "Classes/UIModule/Login/LoginViewPanel.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

void setSignInFlag(bool shown)
{
    if (WorldScene::exists())
        WorldScene::getInstance()->setLoginPanelOpen(shown);
}

// The world scene's sign-in popup and full-window view, while the sign-in
// layer's library is linked.
class SignInScreens : public LoginPopup {
public:
    Node* getNode() override { return LoginPanel::getInstance(); }
    void show() override { LoginPanel::show(); }
    void close() override { LoginPanel::close(); }
    PopuPanelBase* getLoginView() override { return LoginView::getInstance(); }
    bool hasLoginView() const override { return LoginView::exists(); }
};

}  // namespace

LoginPanel* LoginPanel::s_instance = nullptr;

void LoginPanel::install()
{
    // Static because WorldNeighbours is given its address; a second install registers the same
    // object again.
    static SignInScreens screens;
    WorldNeighbours::setLogin(&screens);
}

LoginPanel* LoginPanel::getInstance()
{
    if (s_instance != nullptr)
        return s_instance;
    auto* panel = new LoginPanel();
    // When init fails the pointer stays null, so the next call tries again.
    s_instance = autoreleasedIf(panel, panel->init());
    return s_instance;
}

bool LoginPanel::exists() { return s_instance != nullptr; }

LoginPanel::~LoginPanel()
{
    // After close a new layer may exist before the old one is destroyed; the comparison keeps the
    // old one from clearing the new pointer.
    if (s_instance == this)
        s_instance = nullptr;
}

void LoginPanel::show()
{
    showLoginViewPanel();
    if (LoginPanel* panel = getInstance())
        panel->showPanel();
}

void LoginPanel::close()
{
    LoginPanel* panel = s_instance;
    if (panel == nullptr)
        return;
    panel->hidePanel();
    // Forgotten before the removal, so code that runs during it cannot reach the departing layer
    // through s_instance.
    s_instance = nullptr;
    panel->removeFromParent();
}

float LoginPanel::coverScale(const Size& window, const Size& picture)
{
    if (picture.width <= 0 || picture.height <= 0)
        return 1;
    // The larger ratio leaves neither side uncovered: a 900 x 700 window and an 800 x 600 picture
    // give 1.125 and 1.1667, so 1.17 after rounding up and 1.18 returned, a picture of 944 x 708.
    const float ratio = std::max(window.width / picture.width, window.height / picture.height);
    return std::ceil(ratio * 100) / 100 + 0.01f;
}

bool LoginPanel::init()
{
    const Size window = Director::getInstance()->getWinSize();
    if (!initPanel(Color3B(255, 255, 255), window, true))
        return false;
    setPosition(window.width / 2, window.height / 2);
    setShowType(0);
    setMaskShown(false);
    m_background = Sprite::create(kBackgroundFile);
    if (m_background == nullptr)
        return false;
    addChild(m_background);
    addBackground(window);
    return true;
}

void LoginPanel::addBackground(const Size& window)
{
    m_background->setScale(coverScale(window, m_background->getContentSize()));
    m_background->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_background->setPosition(window.width / 2, window.height / 2);
}

void LoginPanel::showPanel()
{
    APPLOG(applog::LOG_LEVEL_INFO, "sign-in layer shown");
    setSignInFlag(true);
    showLoginViewPanel();
}

void LoginPanel::hidePanel() { setSignInFlag(false); }

void LoginPanel::onWindowResized(float width, float height)
{
    const Size window(width, height);
    setContentSize(window);
    setPosition(width / 2, height / 2);
    if (m_background != nullptr)
        addBackground(window);
}
