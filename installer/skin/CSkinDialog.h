#pragma once

#include "installer/skin/CBuildDialog.h"
#include "installer/skin/ISkinControl.h"
#include "installer/skin/SkinWindow.h"

#include <optional>
#include <string>

// A dialog whose whole look comes from an XML layout: the layout's size,
// frame behaviour, background colour (or per-pixel alpha), pictures, texts
// and skinned controls, placed by their anchors whenever the size changes.
// Escape and Enter never close it.
class CSkinDialog : public ISkinControl, public CBuildDialog, public SkinWindowListener {
public:
    static constexpr int COMMAND_QUIT = 5000;
    static constexpr int COMMAND_MINIMIZE = 5001;
    static constexpr int KEY_ESCAPE = 27;
    static constexpr int KEY_ENTER = 13;

    // Pictures of the layout are found in the skin folder (also the
    // resource cache's). Without a layout file the dialog keeps the system's
    // frame.
    CSkinDialog(const std::string& skinFolder, const std::string& layoutFile);
    ~CSkinDialog() override;

    // Makes the window (centred in the work area), initialises the dialog
    // and shows it. False when no window could be made.
    bool create(const std::string& title = std::string());
    // Runs until the dialog ends: closed, or the quit command.
    int runModal();
    void endDialog(int result);
    bool ended() const { return m_ended; }
    bool quitPosted() const { return m_quitPosted; }

    virtual bool OnInitDialog();
    // Places every control at its anchored rectangle in a client area of
    // the size, hands transparent controls the background, and repaints.
    void layoutControls(int width, int height);
    // The window takes the work area; restore() puts it back.
    void maximizeToWorkArea();
    void restore();
    // 5000 ends every loop, 5001 minimises; true when the command was one
    // of them.
    virtual bool OnCommand(int command);
    // A notification of a control: its id and code.
    virtual void OnNotify(int id, int code);
    // A message a control sends the dialog, with its two parameters.
    virtual void OnMessage(int message, long wParam, long lParam);
    // True for the keys the dialog consumes (Escape and Enter).
    bool PreTranslateMessage(int key);
    // The frame part under the screen point when the layout allows
    // resizing: 3-pixel edge bands, 6-pixel corners; the client otherwise.
    int hitTest(int screenX, int screenY);
    // Pixels of this colour are cut out of the window's outline.
    void setColorKey(SkinColor color) { m_colorKey = color; }

    SkinWindow* skinWindow() const { return window.get(); }
    cairo_surface_t* backgroundSurface() const { return m_background; }

    // SkinWindowListener
    void onPaint() override;
    void onSize(int width, int height) override;
    bool onKeyDown(int key) override;
    int onHitTest(int screenX, int screenY) override;
    void onClose() override;
    // Commands reach OnCommand with the control's id, notifications
    // OnNotify, messages OnMessage.
    void onControlNotice(const SkinNotice& notice) override;

protected:
    // Paints between the background and the layout's pictures.
    virtual void drawCustom(cairo_t* target, int width, int height);
    // The window this dialog stays above (none for a dialog of its own).
    virtual SkinWindow* ownerWindow() const { return nullptr; }

private:
    // The background surface at the size, pixels cleared; true when the
    // surface was made anew.
    bool prepareBackground(int width, int height);
    // The outline the window needs now, empty for its whole rectangle.
    std::vector<uint8_t> outline(int width, int height) const;
    // The window's picture as the screen shows it: the background with the
    // shown controls painted over it at their places. The caller destroys it.
    cairo_surface_t* withControls(int width, int height) const;

    cairo_surface_t* m_background = nullptr;
    SkinRect m_savedRect;
    std::optional<SkinRect> m_restoreRect;
    std::optional<SkinColor> m_colorKey;
    bool m_shaped = false;
    bool m_ended = false;
    bool m_quitPosted = false;
    int m_result = 0;
};
