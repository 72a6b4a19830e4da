#pragma once

#include "Classes/Common/CCmdPacket.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <memory>

// A text tool that stays at its place of the view instead of following
// the bars: it keeps its position as fractions of the view's size. After
// placing or dragging, the next layout pass puts it at its point's bar and
// price once; after that it keeps its place while the chart scrolls or
// zooms, and a resized view moves it by its fractions. Stored as the x in
// whole percent and the y fraction exactly.
template <class Text>
class DrawingViewFixed : public Text {
public:
    // Refused while locked; the next layout pass places it again.
    bool dragPoint(uint32_t time, float price) override
    {
        if (this->isLocked())
            return false;
        m_fixed = false;
        return Text::dragPoint(time, price);
    }
    void updatePointsX(float originX, float barWidth) override
    {
        if (!m_fixed && this->m_points.size() == 1)
            Text::updatePointsX(originX, barWidth);
    }
    void updatePointsY(float scale, float originY, float centrePrice) override
    {
        if (m_fixed)
            return;
        m_fixed = true;
        Text::updatePointsY(scale, originY, centrePrice);
    }
    // The mark's click, then the point's place on the view as fractions.
    bool addPoint(uint32_t time, float price, bool click) override
    {
        const bool wasEmpty = this->m_points.empty();
        const bool complete = Text::addPoint(time, price, click);
        if (wasEmpty && this->m_points.size() == 1 && this->getView() != nullptr) {
            DrawingCtrlPoint& point = this->m_points[0];
            point.position = this->getView()->pointOfBar(point.barPosition, point.price);
            refreshGeometry(false);
        }
        return complete;
    }
    void refreshGeometry(bool xChanged) override
    {
        Text::refreshGeometry(xChanged);
        if (this->m_points.size() != 1 || this->getView() == nullptr)
            return;
        const engine::Size& size = this->getView()->getContentSize();
        const engine::Vec2& position = this->m_points[0].position;
        if (size.width > 0)
            m_xFraction = DrawingRecordStream::onView(position.x / size.width);
        if (size.height > 0)
            m_yFraction = DrawingRecordStream::onView(position.y / size.height);
    }
    // The box moves by its fractions and the point follows it.
    void setViewSize(const engine::Size& size) override
    {
        if (this->m_points.size() != 1 || this->getMarker() == nullptr)
            return;
        const engine::Vec2 place(m_xFraction * size.width, m_yFraction * size.height);
        this->getMarker()->setPosition(place);
        DrawingCtrlPoint& point = this->m_points[0];
        point.position = place;
        if (point.sprite != nullptr)
            point.sprite->setPosition(place);
    }
    // Exactly one point: the header, the x in whole percent, the y
    // fraction, the text and its two values.
    void serialize(CCmdPacket& stream) const override
    {
        if (this->m_points.size() != 1)
            return;
        this->writeHeader(stream, 1);
        stream.writeUInt32(uint32_t(wholePercent(m_xFraction)));
        DrawingRecordStream::writeFloat(stream, m_yFraction);
        this->writeTextAndValues(stream);
    }

    float getXFraction() const { return m_xFraction; }
    float getYFraction() const { return m_yFraction; }
    bool isFixed() const { return m_fixed; }

protected:
    using Text::Text;

    // A stored one into the tool: the record's first point holds the x
    // percent and the y fraction; the tool stands there on the view, fixed.
    // Null (the tool deleted) for a record without exactly one point.
    static DrawingBase* restore(DrawingViewFixed* tool, DrawingKLine& view, const DrawingToolRecord& record)
    {
        std::unique_ptr<DrawingViewFixed> made(tool);
        if (record.points.size() != 1)
            return nullptr;
        tool->attachToView(&view);
        tool->createMarker();
        tool->setLineWidth(record.lineWidth);
        tool->setColorIndex(record.colorIndex);
        tool->setId(record.id);
        tool->m_xFraction = DrawingRecordStream::onView(float(int32_t(record.points[0].time)) * 0.01f);
        tool->m_yFraction = DrawingRecordStream::onView(record.points[0].price);
        tool->m_fixed = true;
        tool->addPointSprite(0, 0, 0);
        tool->setViewSize(view.getContentSize());
        tool->setText(record.text);
        tool->setTextValues(record.textValue1, record.textValue2);
        tool->setPlacedCount(1);
        return made.release();
    }

private:
    // The fraction in whole percent, cut towards zero. A fraction read back
    // from p percent (p x 0.01) may fall a hair short of p / 100: the cut
    // allows for that, so that a stored place does not creep by a percent
    // with every save and load.
    static int32_t wholePercent(float fraction)
    {
        const double percent = double(fraction) * 100;
        return int32_t(std::trunc(percent + (percent >= 0 ? kPercentSlack : -kPercentSlack)));
    }
    static constexpr double kPercentSlack = 0.001;

    float m_xFraction = 0;
    float m_yFraction = 0;
    bool m_fixed = false;
};
