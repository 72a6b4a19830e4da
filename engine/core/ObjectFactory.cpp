/*
 * Maps type names to creation functions: each TInfo constructor adds an entry, and createObject
 * looks one up and calls it.
 */
#include "engine/core/ObjectFactory.h"

namespace engine {

ObjectFactory::TInfo::TInfo(const std::string& type, Instance instance) : _class(type), _fun(instance)
{
    ObjectFactory::getInstance()->addType(*this);
}

ObjectFactory* ObjectFactory::getInstance()
{
    // Never destroyed: registrations are made and used during static
    // initialisation and teardown alike.
    static ObjectFactory* instance = new ObjectFactory();
    return instance;
}

void ObjectFactory::addType(const TInfo& info) { m_typeMap.emplace(info._class, info); }

Ref* ObjectFactory::createObject(const std::string& type) const
{
    auto found = m_typeMap.find(type);
    if (found == m_typeMap.end())
        return nullptr;
    const TInfo& info = found->second;
    // The plain function pointer wins when a record has both; each is tested first because calling
    // an empty std::function throws.
    if (info._fun)
        return info._fun();
    if (info._func)
        return info._func();
    return nullptr;
}

}  // namespace engine
