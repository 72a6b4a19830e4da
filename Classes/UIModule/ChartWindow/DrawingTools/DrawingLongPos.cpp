/*
 * Draws a trade position as two filled areas above and below an entry line, with labels and the
 * outcome found by walking the bars. Two clicks set the entry and the end of the span, while the
 * upper and lower points follow from price offsets kept relative to the entry. Each change of a
 * point goes through placeBox, which puts all four points back into a rectangle. A geometry
 * refresh then places the labels, computes the result and rewrites the texts. Labels show only
 * while the tool is hovered or selected.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLongPos.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/GeneralModule/FrameLabel.h"
#include "engine/scene/Label.h"

#include <algorithm>
#include <memory>

using namespace engine;

namespace {

const Color4F kLossColour(0.7f, 0.1f, 0.1f, 0.15f);
const Color4F kProfitColour(0.0f, 0.7f, 0.1f, 0.15f);
const Color4F kResultLineColour(0.6f, 0.6f, 0.6f, 1.0f);
// The target and the stop start this share of the visible price range
// from the entry.
constexpr float kDefaultOffset = 0.3f;
constexpr float kFramedWidth = 130;
constexpr float kFramedHeight = 18;
constexpr float kFontSize = 11;
constexpr uint8_t kLabelOpacity = 160;
constexpr int kLabelZOrder = 10;
// The price labels stand this far right of the span's end.
constexpr float kPriceGap = 5;
constexpr int kPriceSkinSlot = 3;
constexpr int kFrameSkinSlot = 17;
constexpr int kFrameTextSkinSlot = 10;

FrameLabel* makeFramedLabel(DrawingKLine* view, const Vec2& anchor)
{
    FrameLabel* label = FrameLabel::create("whiteFrame.png", Size(kFramedWidth, kFramedHeight));
    if (label == nullptr)
        return nullptr;
    if (Label* text = label->getLabel()) {
        TTFConfig config = text->getTTFConfig();
        config.fontSize = kFontSize * Quorvan::UIScale;
        text->setTTFConfig(config);
        text->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    }
    label->setAnchorPoint(anchor);
    label->setOpacity(kLabelOpacity);
    label->setVisible(false);
    view->addChild(label, kLabelZOrder);
    return label;
}

Label* makePriceLabel(DrawingKLine* view, const Vec2& anchor)
{
    Label* label = Label::createWithTTF("", Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
    if (label == nullptr)
        return nullptr;
    label->setAnchorPoint(anchor);
    label->setVisible(false);
    view->addChild(label, kLabelZOrder);
    return label;
}

// The frame grows with a text of more lines than its 18 points hold.
void setFramedText(FrameLabel* label, const std::string& text)
{
    if (label == nullptr || label->getLabel() == nullptr)
        return;
    // The text is set before the size is read, because the frame is fitted to the new text. A text
    // 140 wide and 30 high gives a frame of 150 x 34, while one of 60 x 12 keeps 130 x 18.
    label->setText(text, false);
    const Size& size = label->getLabel()->getContentSize();
    label->setContentSize(Size(std::max(kFramedWidth, size.width + 10), std::max(kFramedHeight, size.height + 4)));
}

}  // namespace

DrawingLongPos::DrawingLongPos() : DrawingLongPos(DRAW_LONG_POSITION, 2, 1) {}

DrawingLongPos::DrawingLongPos(int type, int maxPoints, float direction)
    : DrawingBase(type, maxPoints), m_direction(direction)
{
    m_captions.target = LanguageDataBase::getText("drawToolTarget");
    m_captions.stop = LanguageDataBase::getText("drawToolStop");
    m_captions.closed = LanguageDataBase::getText("closePL");
    m_captions.ratio = LanguageDataBase::getText("riskRewardRatio");
    setHandleAllowed(true);
    // Gives the two areas their first colours, which depend on the direction set above.
    setInverted(false);
}

// The labels are children of the view, not of the tool, so they have to be taken off it here.
DrawingLongPos::~DrawingLongPos()
{
    for (Node* label : std::initializer_list<Node*>{m_upperLabel, m_entryLabel, m_lowerLabel, m_upperPrice,
                                                   m_entryPrice, m_lowerPrice})
        if (label != nullptr)
            label->removeFromParent();
}

// ---- placing

bool DrawingLongPos::addPoint(uint32_t time, float price, bool click)
{
    // Returns true only once the position is complete. The first click sets the entry, the next
    // event of either kind builds the whole box, and later moves shift its end until a click
    // completes it. If that next event is itself a click, it builds and completes the box in one
    // step.
    if (isValid())
        return true;
    if (m_points.empty()) {
        if (!click)
            return false;
        addPointSprite(time, price, 0);
        setPlacedCount(1);
        return false;
    }
    const DrawingCtrlPoint& entry = m_points[kEntry];
    if (m_points.size() == 1) {
        // Without a view the entry price stands in for the visible range. With prices from 90 to
        // 110 on view the range is 20, so an entry at 100 gets its upper point at 106 and its
        // lower at 94.
        const float range = getView() != nullptr ? getView()->getVisibleHigh() - getView()->getVisibleLow()
                                                 : entry.price;
        m_upperOffset = kDefaultOffset * range;
        m_lowerOffset = -kDefaultOffset * range;
        // The entry's values are passed by value, so placeBox does not read through the reference
        // while it adds points.
        placeBox(entry.time, entry.price, time);
        createLabels();
    } else {
        // The pointer's price is ignored: the end moves in time only and stays level with the
        // entry.
        setPoint(kEnd, time, entry.price);
        onPointMoved(m_points[kEnd]);
    }
    if (click) {
        // The four points count as placed before the drawing is finished and the return value is
        // read.
        setPlacedCount(4);
        finishDrawing();
    }
    return isValid();
}

void DrawingLongPos::placeBox(uint32_t entryTime, float entry, uint32_t endTime)
{
    // The order is entry, end, upper, lower, and the point indices used elsewhere rely on it. The
    // upper and lower points share the entry's time, so they stand at the same x as the entry.
    const std::pair<uint32_t, float> points[] = {
        {entryTime, entry}, {endTime, entry}, {entryTime, entry + m_upperOffset}, {entryTime, entry + m_lowerOffset}};
    for (size_t i = 0; i < 4; ++i) {
        // Points that exist are moved and missing ones are added, so one call serves both the
        // first build from a single point and every later change.
        if (i < m_points.size())
            setPoint(i, points[i].first, points[i].second);
        else
            addPointSprite(points[i].first, points[i].second, int(i));
    }
}

void DrawingLongPos::onPointMoved(DrawingCtrlPoint& point)
{
    if (!hasBox())
        return;
    const float entry = m_points[kEntry].price;
    // The index comes from the address, so the argument must be an element of m_points and not a
    // copy.
    switch (&point - m_points.data()) {
    case kUpper: m_upperOffset = point.price - entry; break;
    case kLower: m_lowerOffset = point.price - entry; break;
    default: break;
    }
    // Dragging the entry carries the box along, as the offsets stay: with the entry at 100 and the
    // upper point dragged to 108 the offset is 8, and moving the entry to 103 puts the upper point
    // at 111. Any sideways move of the upper or lower point is undone here, as is any price change
    // of the end.
    placeBox(m_points[kEntry].time, entry, m_points[kEnd].time);
}

DrawingBase* DrawingLongPos::createFromRecord(DrawingLongPos* tool, DrawingKLine& view,
                                              const DrawingToolRecord& record)
{
    // Takes ownership at once, so each early return deletes the tool; only release at the end
    // hands it to the caller.
    std::unique_ptr<DrawingLongPos> made(tool);
    if (record.points.size() != 4)
        return nullptr;
    tool->attachToView(&view);
    // Replays the two placing clicks, which build the full box with default offsets and make the
    // labels.
    for (int i : {kEntry, kEnd})
        tool->addPoint(record.points[size_t(i)].time, record.points[size_t(i)].price, true);
    if (!tool->hasBox())
        return nullptr;
    const float entry = tool->m_points[kEntry].price;
    // The stored prices are absolute and become offsets from the entry: 108 stored with an entry
    // at 100 gives 8.
    tool->m_upperOffset = record.points[kUpper].price - entry;
    tool->m_lowerOffset = record.points[kLower].price - entry;
    tool->setLineWidth(record.lineWidth);
    tool->setColorIndex(record.colorIndex);
    tool->setId(record.id);
    // The end is passed on purpose. Passing the upper or lower point would overwrite its restored
    // offset with one taken from the default box.
    tool->onPointMoved(tool->m_points[kEnd]);
    return made.release();
}

// ---- labels

void DrawingLongPos::createLabels()
{
    DrawingKLine* view = getView();
    // The entry label stands for the whole set: once it exists, none is made again.
    if (view == nullptr || m_entryLabel != nullptr)
        return;
    // The anchors keep the upper label above its level, the lower one below its level and the
    // entry label centred on its line.
    m_upperLabel = makeFramedLabel(view, Vec2(0.5f, 0));
    m_entryLabel = makeFramedLabel(view, Vec2(0.5f, 0.5f));
    m_lowerLabel = makeFramedLabel(view, Vec2(0.5f, 1));
    m_upperPrice = makePriceLabel(view, Vec2(0, 0));
    m_entryPrice = makePriceLabel(view, Vec2(0, 0.5f));
    m_lowerPrice = makePriceLabel(view, Vec2(0, 1));
    setColorIndex(getColorIndex());
    // The labels are made hidden, so a tool that is already hovered or selected must show them
    // now.
    setLabelsVisible(isHoverLookShown() || isSelectedLookShown());
}

void DrawingLongPos::setLabelsVisible(bool visible)
{
    for (Node* label : std::initializer_list<Node*>{m_upperLabel, m_entryLabel, m_lowerLabel, m_upperPrice,
                                                   m_entryPrice, m_lowerPrice})
        if (label != nullptr)
            label->setVisible(visible);
}

float DrawingLongPos::entryLabelY() const
{
    return m_points[kEntry].position.y;
}

void DrawingLongPos::placeLabels()
{
    if (!hasBox())
        return;
    // With the entry at x 100, the end at 300 and a UI scale of 1, the framed labels are centred
    // at 200 and the prices start at 305.
    const float x = (m_points[kEntry].position.x + m_points[kEnd].position.x) / 2;
    const float priceX = m_points[kEnd].position.x + kPriceGap * Quorvan::UIScale;
    const std::pair<Node*, Vec2> places[] = {
        {m_entryLabel, Vec2(x, entryLabelY())},
        {m_upperLabel, Vec2(x, m_points[kUpper].position.y)},
        {m_lowerLabel, Vec2(x, m_points[kLower].position.y)},
        {m_entryPrice, Vec2(priceX, m_points[kEntry].position.y)},
        {m_upperPrice, Vec2(priceX, m_points[kUpper].position.y)},
        {m_lowerPrice, Vec2(priceX, m_points[kLower].position.y)},
    };
    for (const auto& [label, place] : places)
        if (label != nullptr)
            label->setPosition(place);
}

void DrawingLongPos::updateLabelTexts()
{
    if (!hasBox())
        return;
    // Whether the texts are those of a long position is decided by the tool's type, not by
    // m_direction.
    const DrawingPositionMath::Texts texts =
        DrawingPositionMath::labelTexts(getType() == DRAW_LONG_POSITION, m_points[kEntry].price,
                                        m_points[kUpper].price, m_points[kLower].price, m_captions);
    setFramedText(m_entryLabel, texts.entry);
    setFramedText(m_upperLabel, texts.upper);
    setFramedText(m_lowerLabel, texts.lower);
    const std::pair<Label*, const std::string*> prices[] = {
        {m_upperPrice, &texts.upperPrice}, {m_entryPrice, &texts.entryPrice}, {m_lowerPrice, &texts.lowerPrice}};
    for (const auto& [label, text] : prices)
        if (label != nullptr)
            label->setString(*text);
}

// ---- the result

void DrawingLongPos::computeResult()
{
    DrawingKLine* view = getView();
    // Without a view, a box or bar data the earlier result is left alone. Past this check it is
    // cleared first, so a walk that finds no exit leaves nothing to draw.
    if (view == nullptr || !hasBox() || view->getNodeStore() == nullptr)
        return;
    m_hasResult = false;
    // The casts cut the bar positions down to whole bars: 12.7 becomes 12.
    const DrawingPositionMath::Exit exit = DrawingPositionMath::walkExit(
        *view->getNodeStore(), int(m_points[kEntry].barPosition), int(m_points[kEnd].barPosition),
        m_points[kEntry].price, m_points[kUpper].price, m_points[kLower].price);
    if (!exit.found)
        return;
    // The result is kept in view coordinates, so it has to be computed again whenever the view
    // scrolls or zooms.
    m_resultStart = view->pointOfBar(float(exit.entryBar), m_points[kEntry].price);
    m_resultEnd = view->pointOfBar(float(exit.exitBar), exit.exitPrice);
    // Must follow both points, since it compares their heights.
    setResultColour();
    m_hasResult = true;
}

void DrawingLongPos::setResultColour()
{
    // A result that ends lower on the screen takes the lower area's colour, and one that ends
    // higher or level takes the upper's. From y 200 to y 150 it is the lower one.
    m_resultColour = m_resultEnd.y < m_resultStart.y ? m_lowerColour : m_upperColour;
}

// ---- looks, colours and layout

void DrawingLongPos::setDirection(float direction)
{
    m_direction = direction;
    setInverted(isColorInverted());
}

void DrawingLongPos::setInverted(bool inverted)
{
    DrawingBase::setInverted(inverted);
    const bool upperLoses = (m_direction > 0) != inverted;
    m_upperColour = upperLoses ? kLossColour : kProfitColour;
    m_lowerColour = upperLoses ? kProfitColour : kLossColour;
    // The result holds a copy of one of the two area colours, so it is chosen again after they
    // change.
    setResultColour();
}

void DrawingLongPos::attachToView(DrawingKLine* view)
{
    DrawingBase::attachToView(view);
    // Chooses the area colours again from the inversion state as it stands after the base has
    // attached.
    setInverted(isColorInverted());
}

void DrawingLongPos::setColor(const Color4F& colour)
{
    DrawingBase::setColor(colour);
    // The labels keep their skin colours whatever colour the tool is given.
    applySkin();
}

void DrawingLongPos::applySkin()
{
    DrawingBase::applySkin();
    for (Label* price : {m_upperPrice, m_entryPrice, m_lowerPrice}) {
        if (price != nullptr) {
            price->setColor(SkinDataBase::getCurColor(kPriceSkinSlot));
            price->setOpacity(255);
        }
    }
    for (FrameLabel* framed : {m_upperLabel, m_entryLabel, m_lowerLabel}) {
        if (framed == nullptr)
            continue;
        framed->setColor(SkinDataBase::getCurColor(kFrameSkinSlot));
        if (framed->getLabel() != nullptr)
            framed->getLabel()->setColor(SkinDataBase::getCurColor(kFrameTextSkinSlot));
    }
}

void DrawingLongPos::showHoverLook(bool on)
{
    DrawingBase::showHoverLook(on);
    // Both looks are asked, after the base has taken in the change, so the labels of a selected
    // tool stay when the pointer leaves it.
    setLabelsVisible(isHoverLookShown() || isSelectedLookShown());
}

void DrawingLongPos::showSelectedLook(bool on, bool pressed)
{
    DrawingBase::showSelectedLook(on, pressed);
    setLabelsVisible(isHoverLookShown() || isSelectedLookShown());
}

void DrawingLongPos::refreshGeometry(bool xChanged)
{
    // The base step comes first because the labels and the result are worked out from the points'
    // positions.
    DrawingBase::refreshGeometry(xChanged);
    placeLabels();
    computeResult();
    updateLabelTexts();
}

void DrawingLongPos::layoutHandle()
{
    Sprite* handle = getCloseButton();
    // The end has the entry's price, so the middle of the two lies on the entry line.
    if (handle != nullptr && hasBox())
        handle->setPosition((m_points[kEntry].position + m_points[kEnd].position) / 2);
}

// ---- drawing and storing

void DrawingLongPos::draw(const Mat4& /*transform*/)
{
    if (!hasBox())
        return;
    beginDraw();
    drawPosition();
    endDraw();
}

void DrawingLongPos::drawPosition()
{
    // The end and the upper point are opposite corners: one gives the right side at entry level,
    // the other the entry's x at the upper price. The lower area is built the same way. The result
    // is painted over both areas, and the entry line comes last so that nothing here covers it.
    fillRect(m_points[kEnd].position, m_points[kUpper].position, m_upperColour);
    fillRect(m_points[kEnd].position, m_points[kLower].position, m_lowerColour);
    if (m_hasResult) {
        fillRect(m_resultStart, m_resultEnd, m_resultColour);
        strokeLine(m_resultStart, m_resultEnd, kResultLineColour, Quorvan::UIScale);
    }
    drawLine(m_points[kEntry].position, m_points[kEnd].position);
}

bool DrawingLongPos::hitTest(const Vec2& point) const
{
    // A position still being placed cannot be hit.
    if (!isValid() || !hasBox())
        return false;
    const Vec2& from = m_points[kEntry].position;
    const float left = from.x;
    const float right = m_points[kEnd].position.x;
    const float lower = m_points[kLower].position.y;
    const float upper = m_points[kUpper].position.y;
    // The corners run round the rectangle in order, so its edges do not cross. It spans both areas
    // from the lower to the upper level; labels and prices outside it do not count.
    const Vec2 corners[] = {{left, lower}, {right, lower}, {right, upper}, {left, upper}};
    return DrawingGeometry::pointInPolygon(corners, 4, point);
}

void DrawingLongPos::serialize(CCmdPacket& stream) const
{
    // All four points are stored, the number createFromRecord insists on. The offsets are not
    // written as such, because they follow from the prices.
    writePointRecord(stream, 4, 4);
}
