#pragma once

namespace engine {

class __Array;
class __Dictionary;

// Receives the container objects that hand themselves to it.
class DataVisitor {
public:
    virtual ~DataVisitor() = default;
    virtual void visit(const __Array* array) = 0;
    virtual void visit(const __Dictionary* dictionary) = 0;
};

}  // namespace engine
