/*
 * Fills the space under a chart's close line by using that space as the stencil for a stretched
 * image. rebuild reads the view's visible bars, makes the line, closes it into a polygon and
 * triangulates it into m_triangles, which the stencil's child draws from. setAreaSize fits the
 * image and then rebuilds. Later changes of the visible bars need their own call to rebuild.
 */
#include "Classes/UIModule/ChartWindow/AreaChart.h"

#include "Classes/Common/Triangulate.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/DrawTriangle.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The area runs this far below the bottom edge, and the line this far past
// a newest bar that reaches the right edge.
constexpr float kOverhang = 50;
constexpr uint8_t kShadeOpacity = 180;

}  // namespace

AreaChart* AreaChart::create(const std::string& imageFile, DrawingKLine* view)
{
    auto* area = new AreaChart();
    return autoreleasedIf(area, area->initWithImage(imageFile, view));
}

bool AreaChart::initWithImage(const std::string& imageFile, DrawingKLine* view)
{
    // The view is checked only here, and rebuild relies on it. It is kept as a plain pointer, so
    // it must outlive every rebuild.
    if (!ClippingNode::init() || view == nullptr)
        return false;
    setInverted(false);
    setAlphaThreshold(1.0f);
    m_view = view;
    m_shading = Sprite::create(imageFile);
    // A missing image is no failure: the line and the triangles are still built, and the methods
    // that use the image skip it.
    if (m_shading != nullptr) {
        m_imageSize = m_shading->getContentSize();
        m_shading->setAnchorPoint(Vec2::ZERO);
        addChild(m_shading);
    }
    m_stencilNode = Node::create();
    m_stencilNode->setPosition(Vec2::ZERO);
    m_stencilNode->setAnchorPoint(Vec2::ZERO);
    setStencil(m_stencilNode);
    // The node is given the address of m_triangles, so rebuild refills that same vector instead of
    // handing over a new one.
    DrawTriangle* triangles = DrawTriangle::create(&m_triangles);
    triangles->setPosition(Vec2::ZERO);
    m_stencilNode->addChild(triangles);
    m_line.colour = Color4F(1, 1, 1, 1);
    const Color3B shade = SkinDataBase::getInstance()->getCurSkinColor()[0];
    setShadeColor(Color4B(shade.r, shade.g, shade.b, kShadeOpacity));
    return true;
}

void AreaChart::setAreaSize(int width, int height, int y)
{
    setContentSize(Size(float(width), float(height)));
    if (m_shading != nullptr && m_imageSize.width > 0 && m_imageSize.height > 0) {
        // The scale is taken from the image's own stored size, so repeated calls do not add up: an
        // image 10 wide in an area of 400 gets 40 each time.
        m_shading->setScaleX(float(width) / m_imageSize.width);
        m_shading->setScaleY(float(height) / m_imageSize.height);
        m_shading->setPositionY(float(y));
    }
    rebuild();
}

void AreaChart::setLineColor(const Color4F& colour)
{
    // A colour set while the chart is disabled is dropped, not kept for later.
    if (m_enabled)
        m_line.colour = colour;
}

void AreaChart::setShadeColor(const Color4B& colour)
{
    if (!m_enabled || m_shading == nullptr)
        return;
    m_shading->setColor(Color3B(colour.r, colour.g, colour.b));
    m_shading->setOpacity(colour.a);
}

void AreaChart::rebuild()
{
    const std::vector<KLineNode*>& nodes = m_view->getVisibleNodes();
    // With no visible bars, the line and triangles of the last rebuild stay as they are.
    if (nodes.empty())
        return;
    const int step = m_view->getPointStep();
    m_line.points.clear();
    const size_t count = nodes.size();
    for (size_t i = 0; i < count; ++i) {
        const KLineNode* node = nodes[i];
        // Thinning goes by the bar's own index, not its place on screen, so scrolling does not
        // change which inner bars are picked. With a step of 3 and bars 10 to 16 visible, the line
        // takes 10, 12, 15 and 16. The step must not be zero.
        if (node->index % step == 0 || i == 0 || i + 1 == count)
            m_line.points.push_back(node->points[KLineNode::CloseMark]);
    }
    // The first visible bar always gives a point: the line is never empty.
    std::vector<Vec2>& points = m_line.points;
    if (m_view->getContentSize().width <= m_view->getTotalWidth() + m_view->getPlotOrigin().x)
        points.push_back(Vec2(points.back().x + kOverhang, points.back().y));
    // Two corners below the bottom edge close the polygon: a line from (10, 80) to (60, 90)
    // becomes (10, -50), (10, 80), (60, 90), (60, -50).
    points.insert(points.begin(), Vec2(points.front().x, -kOverhang));
    points.push_back(Vec2(points.back().x, -kOverhang));
    m_triangles.clear();
    Triangulate::process(points, m_triangles);
    // The corners served only the triangulation. Left in, they would be drawn as upright strokes
    // at both ends of the close line.
    points.erase(points.begin());
    points.pop_back();
}
