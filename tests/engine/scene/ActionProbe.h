#pragma once

#include "engine/core/AutoreleasePool.h"
#include "engine/core/PoolManager.h"
#include "engine/director/Director.h"
#include "engine/scene/ActionInterval.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using ActionLog = std::vector<std::string>;

// An interval action that writes what happens to it into a shared log:
// "name start", "name update 0.5", "name stop", "name freed". A hook can run
// inside its update.
class ProbeAction : public engine::ActionInterval {
public:
    static ProbeAction* create(float duration, ActionLog* log, const std::string& name)
    {
        auto* action = new ProbeAction(log, name);
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }

    ~ProbeAction() override { note("freed"); }

    void startWithTarget(engine::Node* target) override
    {
        note("start");
        ActionInterval::startWithTarget(target);
    }
    void update(float time) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "update %g", time);
        note(text);
        // A copy: the hook may replace itself.
        if (auto hook = onUpdate)
            hook();
    }
    void stop() override
    {
        note("stop");
        ActionInterval::stop();
        if (auto hook = onStop)
            hook();
    }
    ProbeAction* clone() const override { return create(m_duration, m_log, m_name + "'"); }
    ProbeAction* reverse() const override { return create(m_duration, m_log, m_name + "~"); }

    std::function<void()> onUpdate;
    std::function<void()> onStop;

private:
    ProbeAction(ActionLog* log, std::string name) : m_log(log), m_name(std::move(name)) {}

    void note(const std::string& what)
    {
        if (m_log)
            m_log->push_back(m_name + " " + what);
    }

    ActionLog* m_log;
    std::string m_name;
};

// A node that logs its destruction.
class MortalNode : public engine::Node {
public:
    static MortalNode* create(ActionLog* log, const std::string& name)
    {
        auto* node = new MortalNode(log, name);
        node->autorelease();
        return node;
    }
    ~MortalNode() override { m_log->push_back(m_name + " freed"); }

private:
    MortalNode(ActionLog* log, std::string name) : m_log(log), m_name(std::move(name)) {}

    ActionLog* m_log;
    std::string m_name;
};

// Every test has a fresh Director, whose action manager frame() steps. A
// frame ends as the Director's does: the frame's autoreleased objects are
// freed, so what a test keeps must be held by something.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override { manager = engine::Director::getInstance()->getActionManager(); }

    void TearDown() override
    {
        for (engine::Ref* held : m_held)
            held->release();
        endFrame();
        engine::Director::destroyInstance();
    }

    static void endFrame() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    void frame(float dt)
    {
        manager->update(dt);
        endFrame();
    }

    // Held until the test ends.
    template <class T>
    T* keep(T* object)
    {
        object->retain();
        m_held.push_back(object);
        return object;
    }

    engine::Node* node() { return keep(engine::Node::create()); }

    engine::ActionManager* manager = nullptr;
    ActionLog log;

private:
    std::vector<engine::Ref*> m_held;
};
