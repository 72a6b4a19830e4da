// The marks, texts and positions through the server's copy of the
// drawings: each stored form ends where the next one begins, so every tool
// comes back whole whatever follows it.

#include "MarkToolsFixture.h"

#include <algorithm>

using namespace engine;

namespace {

class MarkToolsStoredTest : public MarkToolsTest {};

}  // namespace

TEST_F(MarkToolsStoredTest, EveryToolLoadsBackIntactFromTheServerCopyWhenOthersFollowIt)
{
    std::vector<DrawingBase*> made;
    for (int type : {int(DRAW_LEFT_ARROW), int(DRAW_PRICE_LABEL), int(DRAW_FLAG), int(DRAW_TEXT)}) {
        DrawingBase* tool = place(type, 5 + float(made.size()), 104 + float(made.size()));
        ASSERT_NE(tool, nullptr) << type;
        made.push_back(tool);
    }
    made.back()->setText("after the marks");
    made.back()->setTextValues(3, 4);
    for (int type : {int(DRAW_LONG_POSITION), int(DRAW_SHORT_POSITION)}) {
        ASSERT_TRUE(tools->startDrawing(type));
        DrawingBase* tool = tools->getCurrentTool();
        tools->onMouseDown(at(12, 110));
        tools->onHover(at(20, 110));
        tools->onMouseDown(at(20, 110));
        ASSERT_TRUE(tool->isValid()) << type;
        made.push_back(tool);
    }
    DrawingBase* last = place(DRAW_NOTE_AREA, 25, 112);
    ASSERT_NE(last, nullptr);
    last->setText("last");
    made.push_back(last);
    made[2]->setLocked(true);
    made[4]->setVisible(false);

    // The server's copy: period key, version, count, the tools one after
    // another without ids or lengths.
    CCmdPacket body;
    body.initEmpty();
    body.writeUInt32(uint32_t(kMinutes));
    body.writeUInt32(9);
    body.writeUInt16(uint16_t(made.size()));
    std::vector<std::string> stored;
    for (const DrawingBase* tool : made) {
        stored.push_back(serialized(*tool));
        ASSERT_FALSE(stored.back().empty()) << tool->getType();
        body.writeBytes(stored.back().data(), int32_t(stored.back().size()));
    }

    tools->resetState();
    ASSERT_TRUE(tools->onServerFile(std::string(reinterpret_cast<const char*>(body.getData()),
                                                size_t(body.getLength()))));
    const std::vector<DrawingBase*> loaded = tools->getTools();
    ASSERT_EQ(loaded.size(), made.size()) << "none stays a record";
    std::vector<std::string> again;
    for (const DrawingBase* tool : loaded)
        again.push_back(serialized(*tool));
    std::sort(stored.begin(), stored.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, stored);
}
