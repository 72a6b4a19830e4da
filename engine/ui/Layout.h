#pragma once

#include "engine/core/Color3B.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/StencilClipping.h"
#include "engine/ui/LayoutProtocol.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {
class DrawNode;
class LayerColor;
class LayerGradient;
class Scale9Sprite;
}  // namespace engine

namespace engine::ui {

// The container of the widget family: an optional background (a colour, a
// gradient, an image), its children clipped to its box by the stencil or
// the scissor test, arranged by a linear or a relative layout manager before
// each draw once something changed, and moving the focus among them.
class Layout : public Widget, public LayoutProtocol {
public:
    enum class Type {
        ABSOLUTE = 0,
        VERTICAL = 1,
        HORIZONTAL = 2,
        RELATIVE = 3,
    };
    enum class ClippingType {
        STENCIL = 0,
        SCISSOR = 1,
    };
    enum class BackGroundColorType {
        NONE = 0,
        SOLID = 1,
        GRADIENT = 2,
    };

    static Layout* create();

    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled() const { return m_clippingEnabled; }
    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return m_layoutType; }
    // Arranges the children now, when something changed.
    virtual void forceDoLayout();
    // Arranges the children before the next draw.
    virtual void requestDoLayout() { m_doLayoutDirty = true; }

    // Turns clipping off and on again with the new kind.
    void setClippingType(ClippingType type);
    ClippingType getClippingType() const { return m_clippingType; }
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return m_colorType; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return m_color; }
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackGroundStartColor() const { return m_startColor; }
    const Color3B& getBackGroundEndColor() const { return m_endColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return m_colorOpacity; }
    // The gradient's direction.
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return m_alongVector; }
    // Nothing for an empty name.
    void setBackGroundImage(const std::string& fileName, TextureResType type = TextureResType::LOCAL);
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackGroundImageCapInsets() const { return m_backGroundImageCapInsets; }
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return m_backGroundScale9Enabled; }
    void setBackGroundImageColor(const Color3B& color);
    const Color3B& getBackGroundImageColor() const { return m_backGroundImageColor; }
    void setBackGroundImageOpacity(uint8_t opacity);
    uint8_t getBackGroundImageOpacity() const { return m_backGroundImageOpacity; }
    void removeBackGroundImage();
    // The image's own size.
    const Size& getBackGroundImageTextureSize() const { return m_backGroundImageTextureSize; }
    Scale9Sprite* getBackGroundImage() const { return m_backGroundImage; }

    // The space the child widgets take with their margins: along the
    // layout's direction their sum, across it the largest; nested layouts
    // count with their own accumulated size.
    Size getLayoutAccumulatedSize() const;

    // The box the scissor test cuts to, in world coordinates: the layout's
    // box, cut to that of the nearest clipping layout above it.
    const Rect& getClippingRect();

    // Focus: a layout handed the focus passes it to a child (the nearest or
    // farthest one from where the focus came, by the pass-focus callable);
    // from a child it moves to the neighbour in its direction, wrapping
    // only with loop focus.
    void setLoopFocus(bool loop) { m_loopFocus = loop; }
    bool isLoopFocus() const { return m_loopFocus; }
    void setPassFocusToChild(bool pass) { m_passFocusToChild = pass; }
    bool isPassFocusToChild() const { return m_passFocusToChild; }
    // Given the direction and the widget the focus comes from, the index of
    // the child to receive it (-1: none).
    std::function<int(FocusDirection, Widget*)> onPassFocusToChild;

    // LayoutProtocol.
    LayoutManager* createLayoutManager() override;
    Size getLayoutContentSize() const override { return getContentSize(); }
    const Vector<Node*>& getLayoutElements() const override { return getChildren(); }
    void doLayout() override;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void setGLView(GLView* view) override;
    bool init() override;
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;
    void onSizeChanged() override;
    std::string getDescription() const override;

protected:
    Layout();
    ~Layout() override;

    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // Gives the child widget a parameter of the layout's kind when it has none.
    void supplyTheLayoutParameterLackToChild(Widget* child);
    void stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void setStencilClippingSize(const Size& size);
    void onBeforeVisitScissor(GLView* view);
    void onAfterVisitScissor(GLView* view);
    int findNearestChildWidgetIndex(FocusDirection direction, Widget* baseWidget);
    int findFarthestChildWidgetIndex(FocusDirection direction, Widget* baseWidget);

    Scale9Sprite* m_backGroundImage = nullptr;
    bool m_backGroundScale9Enabled = false;
    std::string m_backGroundImageFileName;
    Rect m_backGroundImageCapInsets;
    TextureResType m_bgImageTexType = TextureResType::LOCAL;
    Size m_backGroundImageTextureSize;
    Color3B m_backGroundImageColor = Color3B::WHITE;
    uint8_t m_backGroundImageOpacity = 255;

    LayerColor* m_colorRender = nullptr;
    LayerGradient* m_gradientRender = nullptr;
    BackGroundColorType m_colorType = BackGroundColorType::NONE;
    Color3B m_color = Color3B::WHITE;
    Color3B m_startColor = Color3B::WHITE;
    Color3B m_endColor = Color3B::WHITE;
    uint8_t m_colorOpacity = 255;
    Vec2 m_alongVector{0, -1};

    Type m_layoutType = Type::ABSOLUTE;
    ClippingType m_clippingType = ClippingType::STENCIL;
    // Retained while stencil clipping is on.
    DrawNode* m_clippingStencil = nullptr;
    bool m_clippingEnabled = false;

    bool m_scissorOldState = false;
    Rect m_clippingOldRect;
    Rect m_clippingRect;
    bool m_clippingRectDirty = true;
    // Not owned.
    Layout* m_clippingParent = nullptr;

    StencilClipping m_stencilClipping;
    CustomCommand m_beforeVisitCmdScissor;
    CustomCommand m_afterVisitCmdScissor;

    bool m_doLayoutDirty = true;
    bool m_isInterceptTouch = false;
    bool m_loopFocus = false;
    bool m_passFocusToChild = true;
    // The parent is handing the focus to this layout.
    bool m_isFocusPassing = false;

private:
    void addBackGroundImage();
    void updateBackGroundImageRGBA();
    void updateBackGroundImageSize();
    // The child widgets that can take the focus, with their child indices.
    bool isFocusableChild(Node* child) const;
    // The direct child of this layout that holds the widget, or -1.
    int childIndexHolding(Widget* widget) const;
    Widget* passFocusToChild(FocusDirection direction, Widget* current);
    Widget* focusChildAt(int index, FocusDirection direction, Widget* current);
    Widget* moveFocusAmongChildren(FocusDirection direction, Widget* current, int step);
    Widget* askParentForFocus(FocusDirection direction, Widget* current);
    int findChildIndexByDistance(Widget* baseWidget, bool nearest);
};

}  // namespace engine::ui
