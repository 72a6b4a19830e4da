#pragma once

#include "installer/skin/SkinControlWindow.h"

// A button painted from pictures: a push button with a picture per state, a
// check box or radio button with picture boxes beside its text, an icon
// button, and a menu button. A click released over it reaches the dialog as
// its id's command.
class CSkinButton : public SkinControlWindow {
public:
    enum Type { TYPE_PUSH = 0, TYPE_CHECK = 1, TYPE_RADIO = 2, TYPE_ICON = 3, TYPE_MENU = 4 };
    // The box beside the text when no unticked picture is set.
    static constexpr int DEFAULT_BOX = 15;

    ~CSkinButton() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    void paint(cairo_t* target) override;

    // The button's tick, as a check box's or radio button's; repaints.
    void setCheck(bool checked);
    bool checked() const { return m_checked; }
    int type() const { return m_type; }
    bool pressed() const { return m_pressed; }
    bool focused() const { return m_focused; }
    const std::string& url() const { return m_url; }

    // Set and cleared by the button's owner: the disabled picture wins over
    // every other state.
    bool disabledLook = false;

protected:
    void handleEvent(const SkinEvent& event) override;

private:
    void paintPush(cairo_t* target, int w, int h);
    void paintCheck(cairo_t* target, int w, int h);
    void paintIcon(cairo_t* target, int w, int h);
    void paintMenu(cairo_t* target, int w, int h);
    // The icon alone centred, or the icon and the text as a centred group.
    void paintIconAndText(cairo_t* target, const SkinRect& rect, SkinColor color);
    SkinColor textColor(bool hoverColour) const;
    bool inside(int x, int y) const;

    CImageEx* m_normal = nullptr;
    CImageEx* m_hot = nullptr;
    CImageEx* m_pushed = nullptr;
    CImageEx* m_disabled = nullptr;
    CImageEx* m_focusedImage = nullptr;
    CImageEx* m_checkNormal = nullptr;
    CImageEx* m_checkHot = nullptr;
    CImageEx* m_tickNormal = nullptr;
    CImageEx* m_tickHot = nullptr;
    CImageEx* m_menuArrow = nullptr;
    CImageEx* m_icon = nullptr;
    bool m_focused = false;
    bool m_pressed = false;
    // The press the window itself follows: a click needs it and a release
    // over the button.
    bool m_down = false;
    bool m_checked = false;
    bool m_autoCheck = false;
    bool m_autoRadio = false;
    int m_type = TYPE_PUSH;
    std::string m_url;
};
