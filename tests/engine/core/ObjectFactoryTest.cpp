/*
 * Checks that classes can be entered in the factory under a name and created from it. Constructing
 * a TInfo from a name and a function registers it, while a TInfo filled in by hand goes through
 * addType. Created objects belong to the caller, so the tests release them.
 */
#include "engine/core/ObjectFactory.h"

#include "engine/core/RefProbe.h"

#include <gtest/gtest.h>

using engine::ObjectFactory;

namespace {

class Widget : public engine::Ref {
public:
    static engine::Ref* create() { return new Widget(); }
};

class OtherWidget : public engine::Ref {
public:
    static engine::Ref* create() { return new OtherWidget(); }
};

// Registered during static initialisation, the way classes enter themselves.
const ObjectFactory::TInfo s_widgetType("TestWidget", &Widget::create);

TEST(ObjectFactory, CreatesRegisteredTypesByName)
{
    // Relies on s_widgetType, whose constructor ran before the tests started.
    engine::Ref* object = ObjectFactory::getInstance()->createObject("TestWidget");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(dynamic_cast<Widget*>(object), nullptr);
    object->release();
    EXPECT_EQ(ObjectFactory::getInstance()->createObject("Unknown"), nullptr);
}

TEST(ObjectFactory, TheFirstRegistrationOfANameStays)
{
    // The second registration is ignored, so the name still creates a Widget and not an
    // OtherWidget.
    ObjectFactory::TInfo again("TestWidget", &OtherWidget::create);
    engine::Ref* object = ObjectFactory::getInstance()->createObject("TestWidget");
    EXPECT_NE(dynamic_cast<Widget*>(object), nullptr);
    object->release();
}

TEST(ObjectFactory, RegistrationWithACallable)
{
    ObjectFactory::TInfo info;
    // Needs a name not yet taken, since an earlier registration would win over this one.
    info._class = "Callable";
    info._func = [] { return static_cast<engine::Ref*>(new OtherWidget()); };
    ObjectFactory::getInstance()->addType(info);
    engine::Ref* object = ObjectFactory::getInstance()->createObject("Callable");
    EXPECT_NE(dynamic_cast<OtherWidget*>(object), nullptr);
    object->release();
}

}  // namespace
