#pragma once

#include "installer/skin/SkinValues.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}

class CImageEx;
class ISkinControl;
class SkinWindow;

// A text that a layout paints on its window.
struct SkinTextRecord {
    int tag = 0;
    std::string fontTag;
    SkinColor color = 0;
    SkinPos pos;
    std::string text;
    uint32_t format = 32;
    bool visible = true;
};

// A picture that a layout paints on its window. The picture points back at
// the record's placement, whose size the animations change.
struct SkinImageRecord {
    SkinPos pos;
    int id = 0;
    CImageEx* image = nullptr;
    int alpha = 255;
    SkinColor mask = 0;
    int type = 0;
    int rotation = 0;
    bool grey = false;
    bool visible = true;
};

// Reads an XML layout: the window's size and frame behaviour, fonts,
// painted texts and pictures, and the skinned controls it makes once the
// window exists. Names and values are compared exactly.
class CBuildDialog {
public:
    enum WindowType { WINDOW_NORMAL = 1, WINDOW_TRANSPARENT = 2 };

    // The most bytes a layout file may have, and the most attributes read
    // of one element.
    static constexpr long MAX_LAYOUT_BYTES = 4L << 20;
    static constexpr int MAX_ATTRIBUTES = 64;

    CBuildDialog();
    virtual ~CBuildDialog();
    CBuildDialog(const CBuildDialog&) = delete;
    CBuildDialog& operator=(const CBuildDialog&) = delete;

    // Reads the layout file from the skin folder, else from the program's
    // folder; the root "Window" gives the window's attributes.
    bool loadLayout(const std::string& file);
    // Reads the fonts, texts and pictures of the loaded layout.
    bool parseWindow();
    // Makes the layout's controls in document order as children of the
    // dialog's window. False only when no layout is loaded.
    bool createControls(SkinWindow* dialog);

    // The new record's index, or -1 when a text with that tag is there.
    int addString(const std::string& text, const std::string& fontTag, SkinColor color, uint32_t format,
                  bool visible, const SkinPos& pos, int tag);
    // The new record's index, or -1 when an image with that id is there or
    // the picture cannot be had.
    int addImage(const std::string& path, int alpha, SkinColor mask, int type, int rotation, bool grey, bool visible,
                 const SkinPos& pos, int id);
    void drawImages(cairo_t* target);
    void drawStrings(cairo_t* target);

    // The first record with that id or tag, or null.
    SkinImageRecord* findImage(int id);
    SkinTextRecord* findString(int tag);

    void setSkinFolder(const std::string& folder) { m_skinFolder = folder; }
    const std::string& skinFolder() const { return m_skinFolder; }
    int layoutWidth() const { return m_width; }
    int layoutHeight() const { return m_height; }
    int windowType() const { return m_windowType; }
    int roundCornerWidth() const { return m_roundWidth; }
    int roundCornerHeight() const { return m_roundHeight; }
    bool resizing() const { return m_resizing; }
    bool clip() const { return m_clip; }
    bool defaultFrame() const { return m_defaultFrame; }
    SkinColor backgroundColor() const { return m_backgroundColor; }
    const std::vector<std::unique_ptr<ISkinControl>>& controls() const { return m_controls; }
    const std::vector<std::unique_ptr<SkinTextRecord>>& strings() const { return m_strings; }
    const std::vector<std::unique_ptr<SkinImageRecord>>& images() const { return m_images; }

protected:
    // The client size that anchored placements are measured in.
    int clientWidth() const;
    int clientHeight() const;
    void readWindowAttributes(const tinyxml2::XMLElement* root);
    void readFont(const tinyxml2::XMLElement* element);
    void readString(const tinyxml2::XMLElement* element);
    void readImage(const tinyxml2::XMLElement* element);

    SkinWindow* m_window = nullptr;
    std::unique_ptr<tinyxml2::XMLDocument> m_document;
    std::vector<std::unique_ptr<ISkinControl>> m_controls;
    std::vector<std::unique_ptr<SkinTextRecord>> m_strings;
    std::vector<std::unique_ptr<SkinImageRecord>> m_images;
    int m_width = 0;
    int m_height = 0;
    int m_roundWidth = 0;
    int m_roundHeight = 0;
    int m_minTrackWidth = 0;
    int m_minTrackHeight = 0;
    int m_maxTrackWidth = 0;
    int m_maxTrackHeight = 0;
    bool m_resizing = false;
    bool m_clip = false;
    SkinColor m_backgroundColor = 0;
    bool m_defaultFrame = false;
    int m_windowType = WINDOW_NORMAL;
    std::string m_skinFolder;
};
