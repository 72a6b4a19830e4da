/*
 * Builds the entry card around one picture that carries the buttons and words, and sends presses
 * on to account opening, the login popup or a saved check box. init works in a fixed order: the
 * picture first, then the buttons, whose sizes place one another and their words, then the check
 * box and the optional particle effect. A missing picture, button or label fails init, while a
 * missing effect does not. show and hide add the effect's start and stop to the common behaviour,
 * and s_instance marks the card that exists until its destructor runs.
 */
#include "Classes/UIModule/BusinessOpen/BusinessOpen.h"
#include "Classes/UIModule/BusinessOpen/SinglePopup.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ResourcesMgr.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessLogin2.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenSelect.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace BankPanelKit;

BusinessOpen* BusinessOpen::s_instance = nullptr;

namespace {

constexpr float kWidth = 400;
constexpr float kHeight = 580;
// The picture's centre stands this far above the card's.
constexpr float kPictureRise = 70;
// The particle effect's height on the card, above its picture.
constexpr float kParticleY = 350;
constexpr int kParticleZOrder = 2;
constexpr const char* kParticleFolder = "res/particle/";

// A word of the card: its key, its centre (or left end) in the picture's
// drawing of 400 x 440 from the top left, its size and colour there.
struct CardWord {
    const char* key;
    float x;
    float y;
    float fontSize;
    Color3B colour;
    bool centred;
};
constexpr float kCardDrawingWidth = 400;
constexpr float kCardDrawingHeight = 440;
const CardWord kPictureWords[] = {
    {"businessOpenCardTitle", 200, 250, 20, Color3B(0xf2, 0xf4, 0xf7), true},
    {"businessOpenCardLine1", 104, 318, 13, Color3B(0xc9, 0xce, 0xd6), false},
    {"businessOpenCardLine2", 104, 346, 13, Color3B(0xc9, 0xce, 0xd6), false},
    {"businessOpenCardLine3", 104, 374, 13, Color3B(0xc9, 0xce, 0xd6), false},
};

} // namespace

void BusinessOpen::openPanel()
{
    openSinglePopup(s_instance);
}

void BusinessOpen::closePanel()
{
    // The pointer stays set after this, until the hidden card is destroyed.
    if (s_instance != nullptr)
        s_instance->hide();
}

BusinessOpen::~BusinessOpen()
{
    if (s_instance == this)
        s_instance = nullptr;
}

bool BusinessOpen::init()
{
    const float scale = Quorvan::UIScale;
    const Size size(kWidth * scale, kHeight * scale);
    if (!initPanel(skinColour(7), size, true))
        return false;
    setAutoClose(true);
    setSwallowMode(kSwallowAll);
    // The card's look comes from the picture, so the panel's own frame is hidden.
    if (Node* background = getBackground())
        background->setVisible(false);

    m_picture = Sprite::createWithSpriteFrameName("businessOpen.png");
    if (m_picture == nullptr)
        return false;
    addChild(m_picture, 1);
    // Called by hand for the first placing; the arguments are unused. It reads the card's size, so
    // it must follow initPanel, and it needs m_picture.
    onWindowResized(0, 0);
    const Size picture = m_picture->getContentSize();

    PanelButton* close = addPictureButton("businessOpen_Close.png", kCloseTag);
    PanelButton* login = addPictureButton("businessOpen_Login.png", kLoginTag);
    PanelButton* open = addPictureButton("businessOpen_Btn.png", kOpenTag);
    if (close == nullptr || login == nullptr || open == nullptr)
        return false;
    // Button positions count from the picture's lower left corner, because addPictureButton makes
    // the buttons its children.
    close->setPosition(picture.width - 20 * scale, picture.height - 15 * scale);
    // A centre at height 0 leaves the lower half of the login button hanging below the picture's
    // edge.
    login->setPosition(picture.width / 2, 0);
    // The open button is stacked by the login button's height: with a login picture 30 high at
    // scale 1 its centre is at 33, which is 18 above the login button's top edge.
    open->setPosition(picture.width / 2, login->getContentSize().height + 3 * scale);
    if (!addWords(login, open))
        return false;

    m_reminder = addPictureButton("businessOpen_unSelect.png", kReminderTag);
    if (m_reminder == nullptr)
        return false;
    // Replaces the centred anchor from addPictureButton, so the x below is the box's left edge;
    // the negative y puts it under the picture.
    m_reminder->setAnchorPoint(Vec2(0, 0.5f));
    m_reminder->setPosition(170 * scale, -45 * scale);
    m_reminder->setHoverDisabled(true);
    // The hover lock doubles as the tick: locked means checked. The saved choice is restored here,
    // unchecked when none was stored.
    m_reminder->setHoverLocked(UserDefault::getInstance()->getBoolForKey(kReminderKey, false));
    LangLabelTTF* caption = LangLabelTTF::create("signWithoutReminder", Quorvan::MainFontFile, 11 * scale);
    if (caption == nullptr)
        return false;
    caption->setAnchorPoint(Vec2(0, 0.5f));
    caption->setColor(Color3B::WHITE);
    caption->setPosition(29 * scale, m_reminder->getContentSize().height / 2);
    // As a child of the box the caption moves with it; its x of 29 counts from the box's left
    // edge.
    m_reminder->addChild(caption);
    addParticle();
    return true;
}

bool BusinessOpen::addWords(PanelButton* login, PanelButton* open)
{
    const float scale = Quorvan::UIScale;
    const auto addWord = [scale](Node* parent, const char* key, float fontSize, const Color3B& colour,
                                 const Vec2& anchor, const Vec2& position) {
        LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, fontSize * scale);
        if (label == nullptr)
            return false;
        label->setAnchorPoint(anchor);
        label->setColor(colour);
        label->setPosition(position);
        parent->addChild(label, 1);
        return true;
    };
    const Size picture = m_picture->getContentSize();
    for (const CardWord& word : kPictureWords) {
        // Scales a point of the 400 x 440 drawing to the picture's real size and flips y, which
        // the drawing counts downwards and nodes count upwards. The title at (200, 250) lands at
        // (400, 380) on a picture of 800 x 880.
        const Vec2 at(picture.width * word.x / kCardDrawingWidth, picture.height * (1 - word.y / kCardDrawingHeight));
        // The anchor is halfway up for both kinds of word, so y names the middle of the line
        // whether x is a centre or a left end.
        if (!addWord(m_picture, word.key, word.fontSize, word.colour, Vec2(word.centred ? 0.5f : 0, 0.5f), at))
            return false;
    }
    const Vec2 middle(0.5f, 0.5f);
    const Size openSize = open->getContentSize();
    const Size loginSize = login->getContentSize();
    return addWord(open, "businessOpenCardOpen", 15, Color3B(0x1b, 0x1e, 0x24), middle,
                   Vec2(openSize.width / 2, openSize.height / 2)) &&
           addWord(login, "businessOpenCardLogin", 13, Color3B(0xd9, 0xa4, 0x41), middle,
                   Vec2(loginSize.width / 2, loginSize.height / 2));
}

// The card is whole without its effect: a missing or unreadable description
// only leaves it out.
void BusinessOpen::addParticle()
{
    const ExtenEntry* entry = ResourcesMgr::getInstance()->findExtenEntry(kParticleEntry);
    if (entry == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "BusinessOpen: no particle effect, %s is not in the pack", kParticleEntry);
        return;
    }
    // Parsed straight from the pack entry's bytes in memory, with the length passed along.
    const ValueMap description = FileUtils::getInstance()->getValueMapFromData(
        reinterpret_cast<const char*>(entry->data), int(entry->length));
    m_particle = ParticleSystemQuad::createWithDictionary(description, kParticleFolder);
    if (m_particle == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "BusinessOpen: no particle effect, %s is no particle description",
               kParticleEntry);
        return;
    }
    // Placed in the card's coordinates, not the picture's, so moving the picture does not carry
    // the effect along.
    m_particle->setPosition(getContentSize().width / 2, kParticleY * Quorvan::UIScale);
    addChild(m_particle, kParticleZOrder);
    // Held still until show restarts it, so nothing runs on a card that has been built but not
    // shown.
    m_particle->stopSystem();
}

PanelButton* BusinessOpen::addPictureButton(const char* frame, int tag)
{
    // The check box has a second picture for its ticked state; the other buttons pass the same
    // frame twice and so look the same in both states.
    PanelButton* button = PanelButton::create(frame, tag == kReminderTag ? "businessOpen_Select.png" : frame);
    if (button == nullptr)
        return nullptr;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The bare pointer to the card holds because the button hangs under the card's picture and
    // goes with it.
    button->clickCallback = [this](PanelButton* pressed) { onButton(pressed); };
    addChildButton(button);
    m_picture->addChild(button);
    return button;
}

void BusinessOpen::show()
{
    BusinessPanelBase::show();
    if (m_particle != nullptr)
        m_particle->resetSystem();
}

void BusinessOpen::hide()
{
    BusinessPanelBase::hide();
    if (m_particle != nullptr)
        m_particle->stopSystem();
    // Removal waits for the next frame, so onButton can still open the next popup after calling
    // hide.
    removeNextFrameOnce(this, m_removing);
}

void BusinessOpen::onButton(PanelButton* button)
{
    if (button == nullptr)
        return;
    playHover();
    BusinessManager* manager = BusinessManager::getInstance();
    switch (button->getTag()) {
    case kOpenTag:
        // Two conditions guard the opening, checked in this order, so the first notice wins when
        // both fail. A notice leaves the card on show; when both pass, the card gives way to the
        // selection popup.
        if (!manager->isOpeningShown()) {
            notice("icbcLoginErr");
        } else if (!manager->needsBinding()) {
            notice("businessOpenSelectTips");
        } else {
            hide();
            BusinessOpenSelect::openPanel();
        }
        break;
    case kLoginTag:
        // Unlike opening, logging in has no condition to meet first.
        hide();
        BusinessLogin2::openPanel();
        break;
    case kReminderTag: {
        // The new state is the opposite of the lock; it goes to the box and the settings together,
        // under the key init reads, so the two agree when the card is next built.
        const bool checked = !m_reminder->isHoverLocked();
        m_reminder->setHoverLocked(checked);
        UserDefault::getInstance()->setBoolForKey(kReminderKey, checked);
        break;
    }
    case kCloseTag:
        hide();
        break;
    default:
        break;
    }
}

void BusinessOpen::onBusinessLogout(EventCustom* /*event*/)
{
    // Goes through hide, so the effect stops and the removal is arranged just as for the close
    // button.
    hide();
}

void BusinessOpen::onWindowResized(float /*width*/, float /*height*/)
{
    // Before init has made the picture there is nothing to place.
    if (m_picture == nullptr)
        return;
    const Size& size = getContentSize();
    // At scale 1 the card is 400 x 580, so the picture's centre stands at (200, 290 + 70 = 360).
    m_picture->setPosition(size.width / 2, size.height / 2 + kPictureRise * Quorvan::UIScale);
}
