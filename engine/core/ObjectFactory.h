#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class Ref;

// Registry from a type name to a way of making a new object of that type.
// Classes enter themselves during static initialisation, each through one
// static TInfo record; registrations last for the life of the process.
class ObjectFactory {
public:
    using Instance = Ref* (*)();
    using InstanceFunc = std::function<Ref*()>;

    struct TInfo {
        TInfo() = default;
        // Registers the type with the factory.
        TInfo(const std::string& type, Instance instance);

        std::string _class;
        Instance _fun = nullptr;
        InstanceFunc _func;
    };

    // Created on first use (by the first registration, as a rule).
    static ObjectFactory* getInstance();

    ObjectFactory(const ObjectFactory&) = delete;
    ObjectFactory& operator=(const ObjectFactory&) = delete;
    virtual ~ObjectFactory() = default;

    // A name that is already registered keeps its first registration.
    void addType(const TInfo& info);
    // A new object of the named type, as its creation function returns it;
    // null for an unknown name.
    Ref* createObject(const std::string& type) const;

private:
    ObjectFactory() = default;

    std::unordered_map<std::string, TInfo> m_typeMap;
};

}  // namespace engine
