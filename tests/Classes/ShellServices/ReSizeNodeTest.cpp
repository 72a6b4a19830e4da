#include "Classes/ShellServices/ReSizeNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Notes every size it is told, under its name, into one shared record.
class Recorder : public ReSizeNode {
public:
    Recorder(std::string name, std::vector<std::string>& record) : m_name(std::move(name)), m_record(record) {}

    void onWindowResized(float width, float height) override
    {
        m_record.push_back(m_name + " " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
        if (onResized)
            onResized();
    }

    std::function<void()> onResized;

private:
    std::string m_name;
    std::vector<std::string>& m_record;
};

using Record = std::vector<std::string>;

TEST(ReSizeNode, EveryNodeIsToldInTheOrderItWasMade)
{
    Record record;
    Recorder a("a", record);
    auto b = std::make_unique<Recorder>("b", record);
    Recorder c("c", record);
    ReSizeNode::notifyAll(800, 600);
    EXPECT_EQ(record, (Record{"a 800x600", "b 800x600", "c 800x600"}));

    // A node that went is no longer told.
    record.clear();
    b.reset();
    ReSizeNode::notifyAll(1024, 768);
    EXPECT_EQ(record, (Record{"a 1024x768", "c 1024x768"}));
}

TEST(ReSizeNode, ANodeMadeDuringThePassIsToldInTheSamePass)
{
    Record record;
    std::unique_ptr<Recorder> late;
    Recorder a("a", record);
    a.onResized = [&] {
        if (!late)
            late = std::make_unique<Recorder>("late", record);
    };
    Recorder b("b", record);
    ReSizeNode::notifyAll(700, 500);
    EXPECT_EQ(record, (Record{"a 700x500", "b 700x500", "late 700x500"}));
}

// A node that removes another one while it is told: no other node is
// skipped or told twice.
TEST(ReSizeNode, NodesThatGoDuringThePassSkipNoOther)
{
    struct Case {
        const char* name;
        int victim;  // index of the node the second node deletes
        Record expected;
    };
    const Case cases[] = {
        {"an earlier node", 0, {"n0 1x1", "n1 1x1", "n2 1x1", "n3 1x1"}},
        {"a later node", 2, {"n0 1x1", "n1 1x1", "n3 1x1"}},
    };
    for (const Case& c : cases) {
        Record record;
        std::vector<std::unique_ptr<Recorder>> nodes;
        for (int i = 0; i < 4; ++i)
            nodes.push_back(std::make_unique<Recorder>("n" + std::to_string(i), record));
        nodes[1]->onResized = [&nodes, &c] { nodes[size_t(c.victim)].reset(); };
        ReSizeNode::notifyAll(1, 1);
        EXPECT_EQ(record, c.expected) << c.name;
    }
}

}  // namespace
