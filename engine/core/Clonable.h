#pragma once

namespace engine {

// An object that can make an autoreleased copy of itself.
class Clonable {
public:
    virtual ~Clonable() = default;
    virtual Clonable* clone() const = 0;
};

}  // namespace engine
