#include "proj.win32/ScreenLabels.h"

#include "Classes/DataBase/ShowStockNodeEx.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "Classes/UIModule/PopuPanel/PopuMenu.h"
#include "Classes/UIModule/PopuPanel/RemindPanel.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/director/FrameGate.h"
#include "engine/extension/ScrollView.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "os/LabelLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace {

using engine::Node;
using engine::Rect;

struct Box {
    float left, bottom, right, top;
    bool empty() const { return right <= left || top <= bottom; }
    Box cut(const Box& other) const
    {
        return Box{std::max(left, other.left), std::max(bottom, other.bottom), std::min(right, other.right),
                   std::min(top, other.top)};
    }
};

// A rectangle of the node's space from its origin, in world points.
Box worldBoxOfSize(const Node* node, const engine::Size& size)
{
    const engine::Vec2 corners[] = {node->convertToWorldSpace(engine::Vec2(0, 0)),
                                    node->convertToWorldSpace(engine::Vec2(size.width, 0)),
                                    node->convertToWorldSpace(engine::Vec2(0, size.height)),
                                    node->convertToWorldSpace(engine::Vec2(size.width, size.height))};
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const engine::Vec2& corner : corners) {
        box.left = std::min(box.left, corner.x);
        box.right = std::max(box.right, corner.x);
        box.bottom = std::min(box.bottom, corner.y);
        box.top = std::max(box.top, corner.y);
    }
    return box;
}

// The node's own rectangle (its content size) in world points.
Box worldBox(const Node* node)
{
    return worldBoxOfSize(node, node->getContentSize());
}

// What a clipping ancestor lets through, in world points.
bool clipOf(const Node* node, Box& clip)
{
    // A scroll view shows its content inside its view, the node's own size
    // (its content size is its container's); a drawing view (the chart
    // panes, the ticker) inside its size.
    if (dynamic_cast<const engine::extension::ScrollView*>(node) != nullptr) {
        clip = worldBoxOfSize(node, node->Node::getContentSize());
        return true;
    }
    if (dynamic_cast<const DrawingView*>(node) != nullptr) {
        clip = worldBox(node);
        return true;
    }
    if (const auto* layout = dynamic_cast<const engine::ui::Layout*>(node); layout && layout->isClippingEnabled()) {
        clip = worldBox(node);
        return true;
    }
    if (const auto* clipping = dynamic_cast<const engine::ClippingNode*>(node);
        clipping && clipping->getStencil() && !clipping->isInverted()) {
        clip = worldBox(clipping->getStencil());
        return true;
    }
    return false;
}

// The decimals of the symbol each bound price label shows.
std::unordered_map<const Node*, int> priceLabels()
{
    std::unordered_map<const Node*, int> decimals;
    const auto* types = StockData::getInstance()->getAllStockType();
    if (types == nullptr)
        return decimals;
    for (const auto& type : *types)
        for (const auto& group : type->groups)
            for (StockInfo* symbol : group->symbols)
                for (ShowStockNodeEx* binding : symbol->getShowNodes())
                    if (binding->priceLabel() != nullptr)
                        decimals[binding->priceLabel()] = symbol->getDecimals();
    return decimals;
}

// Whether the node paints its whole box: a layer of colour or a picture (a
// picture of its own size: a background, a plate) nearly opaque. What a
// plate lets through at 220 of 255 (the chart's pointer price over the
// last-price tag) is a seventh of the text under it, which no one reads.
bool paintsItsBox(const Node* node)
{
    constexpr uint8_t kOpaqueEnough = 220;
    if (node->getDisplayedOpacity() < kOpaqueEnough)
        return false;
    if (dynamic_cast<const engine::LayerColor*>(node) != nullptr)
        return true;
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite != nullptr && sprite->getTexture() != nullptr;
}

class Walk {
public:
    explicit Walk(float windowHeight) : m_height(windowHeight) {}

    void visit(const Node* node, Box clip, const Node* popup, Box popupBox, const Node* view)
    {
        // A see-through parent (a section without a background) still
        // shows its children.
        if (!node->isVisible())
            return;
        // A menu, a notification or a tooltip over the scene (not a chart's
        // tip, which marks a bar) stands over it as a popup does.
        if (dynamic_cast<const PopuPanelBase*>(node) != nullptr || dynamic_cast<const PopuMenu*>(node) != nullptr ||
            dynamic_cast<const RemindPanel*>(node) != nullptr) {
            popup = node;
            popupBox = worldBox(node);
        } else if (const auto* tip = dynamic_cast<const TipFrameLabel*>(node); tip != nullptr && view == nullptr) {
            popup = node;
            popupBox = worldBox(tip->getFrame());
        }
        if (dynamic_cast<const DrawingView*>(node) != nullptr)
            view = node;
        Box inner;
        if (clipOf(node, inner))
            clip = clip.cut(inner);
        // In the order they are drawn: the children below zero, the node,
        // the others; by their z-order, then as added.
        std::vector<const Node*> children(node->getChildren().begin(), node->getChildren().end());
        std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
            return a->getLocalZOrder() < b->getLocalZOrder();
        });
        auto child = children.begin();
        for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child)
            visit(*child, clip, popup, popupBox, view);
        if (const auto* label = dynamic_cast<const engine::Label*>(node))
            add(*label, clip, popup, popupBox, view);
        else if (paintsItsBox(node))
            cover(worldBox(node).cut(clip));
        for (; child != children.end(); ++child)
            visit(*child, clip, popup, popupBox, view);
    }

    // The labels that no later picture or layer covers whole.
    std::string text() const
    {
        std::string out;
        for (const Shown& shown : m_shown) {
            const bool hidden = std::any_of(m_covers.begin() + long(shown.coversBefore), m_covers.end(),
                                            [&](const Box& cover) { return holds(cover, shown.box); });
            if (!hidden)
                out += shown.line;
        }
        return out;
    }

private:
    struct Shown {
        Box box;
        size_t coversBefore;
        std::string line;
    };

    static bool holds(const Box& outer, const Box& inner)
    {
        return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
               inner.top <= outer.top;
    }

    void cover(const Box& box)
    {
        if (!box.empty())
            m_covers.push_back(box);
    }

    void add(const engine::Label& label, const Box& clip, const Node* popup, const Box& popupBox, const Node* view)
    {
        if (label.getString().empty() || label.getDisplayedOpacity() == 0)
            return;
        const Box box = worldBox(&label).cut(clip);
        if (box.empty())
            return;
        const engine::Color4B& text = label.getTextColor();
        const engine::Color3B& tint = label.getDisplayedColor();
        char colour[8];
        std::snprintf(colour, sizeof colour, "%02x%02x%02x", text.r * tint.r / 255, text.g * tint.g / 255,
                      text.b * tint.b / 255);
        // A chart's tag or marker: a label on a plate of its own, which the
        // drawing shows over what it drew before.
        // Such a label stands for its plate, which is what covers the
        // figures under it (a tag's plate is taller than its text).
        const Node* parent = label.getParent();
        bool onPlate = false;
        Box shownBox = box;
        if (view != nullptr && parent != nullptr && parent != view && paintsItsBox(parent)) {
            const Box plate = worldBox(parent);
            onPlate = holds(Box{plate.left - 1, plate.bottom - 1, plate.right + 1, plate.top + 1}, box);
            if (onPlate)
                shownBox = plate.cut(clip);
        }
        const auto found = m_prices.find(&label);
        std::ostringstream line;
        line << pixels(shownBox) << '\t' << colour << '\t' << pixels(popupBox) << '\t'
             << (popup ? typeid(*popup).name() : "-") << '\t' << (found == m_prices.end() ? -1 : found->second)
             << '\t' << os::labelLineText(label.getString()) << '\t' << (onPlate ? 1 : 0) << '\n';
        m_shown.push_back(Shown{shownBox, m_covers.size(), line.str()});
    }

    std::string pixels(const Box& box) const
    {
        std::ostringstream out;
        out << int(box.left + 0.5f) << '\t' << int(m_height - box.top + 0.5f) << '\t'
            << int(box.right - box.left + 0.5f) << '\t' << int(box.top - box.bottom + 0.5f);
        return out.str();
    }

    float m_height;
    std::unordered_map<const Node*, int> m_prices = priceLabels();
    std::vector<Shown> m_shown;
    std::vector<Box> m_covers;
};

// A walk takes the screen's picture after the answer and compares it with
// the labels: an answer names only what is on the screen. While a change
// waits for its frame (a tick moved a chart's tag, and a loaded machine
// draws late), the answer waits for that frame too. A blink's step changes
// no label and is not waited for.
class Answer : public engine::Ref {
public:
    explicit Answer(std::string file) : m_file(std::move(file)) {}

    void look(float)
    {
        engine::Director* director = engine::Director::getInstance();
        engine::GLView* view = director->getOpenGLView();
        // The window is made after the poll starts.
        if (view != nullptr && m_heard != view) {
            m_heard = view;
            director->getEventDispatcher()->addCustomEventListener(view, "director_after_draw",
                                                                   [this](engine::EventCustom*) { frameDrawn(); });
        }
        if (!std::ifstream(m_file + ".ask").good())
            return;
        m_waiting = view != nullptr && engine::FrameGate::of(view).wantsFrame() &&
                    engine::ChangeMark::count() != m_drawnAt;
        if (!m_waiting)
            answer();
    }

private:
    void frameDrawn()
    {
        m_drawnAt = engine::ChangeMark::count();
        if (m_waiting) {
            m_waiting = false;
            answer();
        }
    }

    void answer()
    {
        std::ofstream(m_file, std::ios::trunc) << ScreenLabels::describeShownLabels();
        std::remove((m_file + ".ask").c_str());
    }

    std::string m_file;
    engine::GLView* m_heard = nullptr;
    uint64_t m_drawnAt = 0;
    bool m_waiting = false;
};

}  // namespace

namespace ScreenLabels {

void installIfAsked()
{
    const char* file = std::getenv(kVariable);
    if (file == nullptr || *file == '\0')
        return;
    static Answer answer{file};
    engine::Director::getInstance()->getScheduler()->schedulePoll(
        static_cast<engine::ScheduleSelector>(&Answer::look), &answer, 0.1f, false);
}

std::string describeShownLabels()
{
    engine::Director* director = engine::Director::getInstance();
    const engine::Scene* scene = director->getRunningScene();
    if (scene == nullptr)
        return std::string();
    const engine::Size& size = director->getWinSize();
    const Box window{0, 0, size.width, size.height};
    Walk walk(size.height);
    walk.visit(scene, window, nullptr, window, nullptr);
    return walk.text();
}

}  // namespace ScreenLabels
