/*
 * Wraps the history page in a single reusable popup that covers its host. open makes the panel on
 * first use, fits it to its parent and shows it; showPanel and hidePanel pass on to the page,
 * which loads its own list. Closing hides the panel without destroying it, so the next open reuses
 * the same page and its filter.
 */
#include "Classes/UIModule/Transaction/SimulatedHistoryPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryLayer.h"
#include "engine/core/Ref.h"

using namespace engine;

SimulatedHistoryPanel* SimulatedHistoryPanel::s_instance = nullptr;

SimulatedHistoryPanel* SimulatedHistoryPanel::open(Node* host)
{
    if (s_instance == nullptr) {
        if (host == nullptr)
            return nullptr;
        SimulatedHistoryPanel* panel = create();
        if (panel == nullptr)
            return nullptr;
        // The panel is autoreleased, so the host's reference is what keeps it alive; the pointer
        // is set after that and cleared in the destructor.
        host->addChild(panel, kZOrder);
        s_instance = panel;
    }
    // Sized again at each opening, and from the real parent: a different host passed later does
    // not move the panel.
    if (Node* parent = s_instance->getParent()) {
        const Size& size = parent->getContentSize();
        s_instance->setPanelSize(size.width, size.height);
    }
    s_instance->setPosition(Vec2::ZERO);
    s_instance->showPanel();
    return s_instance;
}

SimulatedHistoryPanel* SimulatedHistoryPanel::create()
{
    auto* panel = new SimulatedHistoryPanel();
    return autoreleasedIf(panel, panel->init());
}

SimulatedHistoryPanel::~SimulatedHistoryPanel()
{
    if (s_instance == this)
        s_instance = nullptr;
}

bool SimulatedHistoryPanel::init()
{
    const float s = Quorvan::UIScale;
    // A starting size; open replaces it with the parent's content size.
    const Size size(400 * s, 600 * s);
    if (!initPanel(SkinDataBase::getCurColor(7), size, false))
        return false;
    setShowType(0);
    setMaskShown(false);
    setAutoClose(false);
    setAnchorPoint(Vec2::ZERO);
    addCloseButton([this](PanelButton* button) { onClose(button); }, kCloseTag);
    addTitle(Size(size.width, 30 * s), "viewHistory", false, 14 * s);
    // Made before the panel is in the tree: the page has no owner.
    m_page = SimulatedHistoryLayer::create(Vec2::ZERO, size);
    if (m_page == nullptr)
        return false;
    // Hidden until showPage, which makes the page visible itself.
    m_page->setVisible(false);
    addChild(m_page);
    applySkin();
    return true;
}

void SimulatedHistoryPanel::showPanel()
{
    PopuPanelBase::showPanel();
    if (PanelButton* close = getCloseButton())
        close->setEventsEnabled(true);
    m_page->showPage();
}

void SimulatedHistoryPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    if (PanelButton* close = getCloseButton())
        close->setEventsEnabled(false);
    m_page->hidePage();
}

void SimulatedHistoryPanel::centerInWindow(int /*width*/, int /*height*/)
{
    setPosition(Vec2::ZERO);
}

// The page lays out its own filter and list, so it has to be told of the new size as well.
void SimulatedHistoryPanel::setPanelSize(float width, float height)
{
    setContentSize(Size(width, height));
    m_page->setPageSize(width, height);
}

void SimulatedHistoryPanel::refreshIfVisible()
{
    if (isVisible())
        m_page->refreshCurrentList();
}

void SimulatedHistoryPanel::onClose(PanelButton* button)
{
    if (button == nullptr)
        return;
    BankPanelKit::playHover();
    if (button->getTag() == kCloseTag)
        hidePanel();
}
