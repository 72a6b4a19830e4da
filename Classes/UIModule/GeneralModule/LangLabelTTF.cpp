/*
 * Ties labels to entries of the language table. Each label joins a shared set in its constructor
 * and leaves it in its destructor, so a language change can walk the set and have each one read
 * its entry's text again. The entry pointer is borrowed: nothing here frees it.
 */
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Sprite.h"

#include <unordered_set>

using namespace engine;

namespace {

constexpr int kTextSkinSlot = 5;
constexpr int kUnderlineSkinSlot = 0;

// Every live label, for the language change.
std::unordered_set<LangLabelTTF*>& liveLabels()
{
    // A function-local static is built on first use, so even a label made during static
    // initialisation finds the set ready.
    static std::unordered_set<LangLabelTTF*> labels;
    return labels;
}

}  // namespace

LangLabelTTF::LangLabelTTF()
{
    liveLabels().insert(this);
}

LangLabelTTF::~LangLabelTTF()
{
    liveLabels().erase(this);
}

LangLabelTTF* LangLabelTTF::create(const std::string& key, const std::string& font, float fontSize)
{
    return createFull(key, font, fontSize, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::TOP);
}

LangLabelTTF* LangLabelTTF::createFull(const std::string& key, const std::string& font, float fontSize,
                                       const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new LangLabelTTF();
    // No reload here: the label has no font yet, so the text goes in through the init call below.
    label->setLangKey(key, false);
    const std::string text = label->m_entry ? label->m_entry->getText() : std::string();
    const bool made = FileUtils::getInstance()->isFileExist(font)
                          ? label->initWithTTF(text, font, fontSize, dimensions, hAlignment, vAlignment)
                          : label->initWithSystemFont(text, font, fontSize, dimensions, hAlignment, vAlignment);
    if (!made) {
        // Drops the reference from new; the destructor then takes the label out of the live set.
        label->release();
        return nullptr;
    }
    label->setAlignment(hAlignment, vAlignment);
    label->autorelease();
    label->setColor(SkinDataBase::getInstance()->getCurSkinColor()[kTextSkinSlot]);
    return label;
}

void LangLabelTTF::setPlainString(const std::string& text)
{
    m_entry = nullptr;
    setString(text);
}

void LangLabelTTF::updateLangText()
{
    if (m_entry)
        setString(m_entry->getText());
}

Node* LangLabelTTF::setUnderline(bool shown)
{
    m_underlineShown = shown;
    if (!m_underline) {
        const float width = getContentSize().width;
        Sprite* bar = Sprite::create();
        bar->setAnchorPoint(Vec2(0.5f, 0));
        bar->setColor(SkinDataBase::getInstance()->getCurSkinColor()[kUnderlineSkinSlot]);
        bar->setTextureRect(Rect(0, 0, width, 2 * Quorvan::UIScale));
        // The anchor is the bottom middle, so half the width centres the bar: for a text 100 wide,
        // x is 50 and the bar covers 0 to 100.
        bar->setPosition(width / 2, 0);
        addChild(bar);
        m_underline = bar;
    }
    m_underline->setVisible(shown);
    return m_underline;
}

void LangLabelTTF::setLangKey(const std::string& key, bool reload)
{
    m_entry = LanguageDataBase::getLangDataWarned(key);
    if (reload)
        updateLangText();
}

void LangLabelTTF::setLangEntry(const LangData* entry, bool reload)
{
    m_entry = entry;
    // A null entry leaves the text on screen as it is.
    if (entry && reload)
        updateLangText();
}

void LangLabelTTF::updateAllLangLabels()
{
    // An override of updateLangText must not make or destroy labels, since changing the set can
    // invalidate this walk.
    for (LangLabelTTF* label : liveLabels())
        label->updateLangText();
}
