/*
 * Checks how keyboard input reaches the one receiver that is attached at a time. A Field answers
 * the dispatcher's questions from flags and writes each callback to a log, so comparing logs
 * proves both what arrived and in which order. The dispatcher is shared by all the tests, so a
 * test that leaves a field attached would affect the next one; those that attach a field therefore
 * detach it or let it be destroyed.
 */
#include "engine/core/IMEDelegate.h"
#include "engine/core/IMEDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::EventKeyboard;
using engine::IMEDelegate;
using engine::IMEDispatcher;

namespace {

// A receiver whose answers to the attach and detach questions are set by the
// test and which logs what reaches it.
class Field : public IMEDelegate {
public:
    // The log is borrowed and must outlive the field. The two flags stay public so that a test can
    // change an answer midway.
    explicit Field(std::vector<std::string>* log, std::string name, bool canAttach = true, bool canDetach = true)
        : canAttach(canAttach), canDetach(canDetach), m_log(log), m_name(std::move(name))
    {
    }

    bool canAttachWithIME() override { return canAttach; }
    bool canDetachWithIME() override { return canDetach; }
    void didAttachWithIME() override { m_log->push_back(m_name + " attached"); }
    void didDetachWithIME() override { m_log->push_back(m_name + " detached"); }
    void insertText(const char* text, size_t length) override
    {
        // The text is built from pointer and length, so the log shows exactly the bytes that were
        // announced, whether or not a terminator follows.
        m_log->push_back(m_name + " text " + std::string(text, length));
    }
    void deleteBackward() override { m_log->push_back(m_name + " backspace"); }
    void controlKey(EventKeyboard::KeyCode code) override
    {
        m_log->push_back(m_name + " key " + std::to_string(int(code)));
    }

    bool canAttach;
    bool canDetach;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// A receiver that keeps the base class's answers.
class PlainDelegate : public IMEDelegate {};

IMEDispatcher* dispatcher()
{
    return IMEDispatcher::sharedDispatcher();
}

using Log = std::vector<std::string>;

TEST(IMEDispatcher, DelegateWithTheBaseAnswersIsNeverAttached)
{
    PlainDelegate plain;
    EXPECT_FALSE(plain.attachWithIME());
    EXPECT_FALSE(plain.detachWithIME());
    EXPECT_EQ(plain.getContentText(), "");
}

TEST(IMEDispatcher, AttachedFieldGetsTextKeysAndBackspace)
{
    Log log;
    Field field(&log, "a");
    EXPECT_TRUE(field.attachWithIME());
    // Attaching a field that is already attached succeeds but must not notify it again: the log
    // holds a single "a attached".
    EXPECT_TRUE(field.attachWithIME());
    // These three bytes form one UTF-8 character and must arrive in one call. The next two calls,
    // with zero length and with a null pointer, must leave no trace in the log.
    dispatcher()->dispatchInsertText("\xE4\xB8\xAD", 3);
    dispatcher()->dispatchInsertText("ignored", 0);
    dispatcher()->dispatchInsertText(nullptr, 4);
    dispatcher()->dispatchDeleteBackward();
    dispatcher()->dispatchControlKey(EventKeyboard::KeyCode::KEY_HOME);
    EXPECT_TRUE(field.detachWithIME());
    EXPECT_FALSE(field.detachWithIME());
    EXPECT_EQ(log, (Log{"a attached", "a text \xE4\xB8\xAD", "a backspace", "a key 21", "a detached"}));
}

TEST(IMEDispatcher, InputWithoutAttachedFieldIsDropped)
{
    Log log;
    Field field(&log, "a");
    dispatcher()->dispatchInsertText("x", 1);
    dispatcher()->dispatchDeleteBackward();
    dispatcher()->dispatchControlKey(EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(log.empty());
}

TEST(IMEDispatcher, SecondFieldTakesOverOnlyWhenTheFirstLetsGo)
{
    Log log;
    // This field agrees to attach but refuses to let go, so the second one is turned away and "x"
    // still reaches the first.
    Field first(&log, "first", true, false);
    Field second(&log, "second");
    ASSERT_TRUE(first.attachWithIME());
    EXPECT_FALSE(second.attachWithIME());
    dispatcher()->dispatchInsertText("x", 1);

    first.canDetach = true;
    // The old field is told it is detached before the new one is told it is attached, as the
    // expected log shows.
    EXPECT_TRUE(second.attachWithIME());
    dispatcher()->dispatchInsertText("y", 1);
    second.detachWithIME();
    EXPECT_EQ(log, (Log{"first attached", "first text x", "first detached", "second attached", "second text y",
                        "second detached"}));
}

TEST(IMEDispatcher, FieldThatRefusesIsNotAttached)
{
    Log log;
    Field shy(&log, "shy", false);
    EXPECT_FALSE(shy.attachWithIME());
    dispatcher()->dispatchInsertText("x", 1);
    EXPECT_TRUE(log.empty());
}

TEST(IMEDispatcher, DestroyingTheAttachedFieldLeavesNoneAttached)
{
    Log log;
    {
        // The log lives outside this block because it is read after the field is gone. No "gone
        // detached" is expected in it.
        Field field(&log, "gone");
        field.attachWithIME();
    }
    Field next(&log, "next");
    dispatcher()->dispatchInsertText("x", 1);
    EXPECT_TRUE(next.attachWithIME());
    EXPECT_EQ(log, (Log{"gone attached", "next attached"}));
    next.detachWithIME();
}

TEST(IMEDispatcher, UnlistedDelegateCannotAttach)
{
    Log log;
    Field field(&log, "a");
    // A field is listed from construction, which is why the other tests attach without calling
    // addDelegate. Once removed it is refused, even though its own answer is yes, until it is
    // added again.
    dispatcher()->removeDelegate(&field);
    EXPECT_FALSE(field.attachWithIME());
    dispatcher()->addDelegate(&field);
    EXPECT_TRUE(field.attachWithIME());
    field.detachWithIME();
}

}  // namespace
