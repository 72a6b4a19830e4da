#pragma once

#include <string>
#include <vector>

namespace engine {

class Ref;

// Objects waiting for one deferred release each. The pool does not retain
// what it holds; an object autoreleased n times is released n times.
// Constructing a pool makes it the current one; destroying it clears it and
// makes the previous pool current again.
class AutoreleasePool {
public:
    AutoreleasePool();
    explicit AutoreleasePool(const std::string& name);
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
    ~AutoreleasePool();

    void addObject(Ref* object);
    // Releases every object once, in the order of addition. Objects added
    // while the clear runs (by a destructor, say) wait for the next clear.
    void clear();

    const std::string& getName() const { return m_name; }

private:
    std::vector<Ref*> m_objects;
    std::string m_name;
};

}  // namespace engine
