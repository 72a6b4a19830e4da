/*
 * Gives form popups one list of their input rows and carries out form-wide steps by walking it:
 * enabling, clearing, resizing and re-colouring. createIconTitleInput fills the list as it makes a
 * row, so a row made any other way misses those steps. Nothing here takes a row off the list, so
 * the rows must live as long as the popup uses it. Tab and return in a row come back through
 * virtual handlers that a form can override.
 */
#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "engine/director/Director.h"

using namespace engine;

namespace {

constexpr float kTopOffset = 30;
constexpr float kAmountRowMargin = 42;
constexpr float kAmountRowHeight = 60;
constexpr int kAmountMaxLength = 22;

} // namespace

bool BusinessPanelBase::initPage(const Color3B& colour, const Size& size)
{
    if (!initPanel(colour, size, true))
        return false;
    setShowType(0);
    setMaskShown(false);
    setAutoClose(false);
    return true;
}

void BusinessPanelBase::show()
{
    showPanel();
    setInputsEnabled(true);
}

void BusinessPanelBase::hide()
{
    // The rows are still used after this call, so an override may put off the popup's removal to
    // the next frame, as BusinessPWDModify2 does, but must not free it at once.
    hidePanel();
    setInputsEnabled(false);
}

void BusinessPanelBase::onRowEvent3(CCCursorTextField* /*field*/) {}

void BusinessPanelBase::onRowEvent1(CCCursorTextField* /*field*/) {}

void BusinessPanelBase::placePanel(const Size& /*visible*/) {}

void BusinessPanelBase::centerInWindow()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    // Shrinking comes before placing. The halves are cut to whole numbers, so a visible width of
    // 1365 gives 682.
    fitInside(visible);
    setPosition(float(int(visible.width / 2)), float(int(visible.height / 2)));
}

void BusinessPanelBase::setInputsEnabled(bool enabled)
{
    for (IconTitleInput* row : m_inputs)
        row->setEnabled(enabled);
}

void BusinessPanelBase::resetInputs()
{
    for (IconTitleInput* row : m_inputs)
        row->clearInput();
}

float BusinessPanelBase::getTopOffset() const
{
    // Worked out at each call, so rows placed before an account was bound stay put until the form
    // lays them out again.
    return BusinessManager::getInstance()->getElectronicAccountId().empty() ? 0 : kTopOffset * Quorvan::UIScale;
}

void BusinessPanelBase::layoutInputs(const Size& size)
{
    for (IconTitleInput* row : m_inputs)
        row->setRowSize(size.width, size.height);
}

void BusinessPanelBase::applySkin()
{
    PopuPanelBase::applySkin();
    for (IconTitleInput* row : m_inputs)
        row->applySkin();
}

void BusinessPanelBase::onWindowResized(float /*width*/, float /*height*/) {}

Size BusinessPanelBase::amountRowSize(float width)
{
    // The width counts as already scaled, while margin and height are scaled here: 600 at scale
    // 1.5 gives 600 - 63 = 537 by 90.
    return Size(width - kAmountRowMargin * Quorvan::UIScale, kAmountRowHeight * Quorvan::UIScale);
}

IconTitleInput* BusinessPanelBase::createAmountRow(const std::string& icon, const std::string& titleKey,
                                                   const std::string& placeholderKey, float width)
{
    IconTitleInput* row = createIconTitleInput(icon, titleKey, placeholderKey, amountRowSize(width), kAmountMaxLength,
                                               CursorTextFieldInputMode::Price);
    if (row != nullptr)
        row->getTextField()->setDecimals(2);
    return row;
}

float BusinessPanelBase::passwordTitleWidth()
{
    return LanguageDataBase::getCurLanguage() == LanguageDataBase::kEnglish ? 0 : 110 * Quorvan::UIScale;
}

IconTitleInput* BusinessPanelBase::createIconTitleInput(const std::string& icon, const std::string& titleKey,
                                                        const std::string& placeholderKey, const Size& size,
                                                        int maxLength, int inputMode, Node* parent, float titleWidth)
{
    IconTitleInput* row = IconTitleInput::create(titleKey, placeholderKey, size, 0, float(maxLength), titleWidth,
                                                 icon, inputMode);
    if (row == nullptr)
        return nullptr;
    CCCursorTextField* field = row->getTextField();
    // Both key callbacks hold a bare pointer to the popup, so the field must not outlive it.
    field->setKeyCallback(Tab, [this](CCCursorTextField* sender) { onRowEvent3(sender); });
    field->setKeyCallback(ReturnKey, [this](CCCursorTextField* sender) { onRowEvent1(sender); });
    // Named before it is appended, so the name equals the index: the third row is "2".
    row->setName(std::to_string(m_inputs.size()));
    m_inputs.push_back(row);
    (parent != nullptr ? parent : this)->addChild(row);
    return row;
}
