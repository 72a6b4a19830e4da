#pragma once

namespace engine::ui {

class LayoutParameter;

// What a layout asks of the children it arranges: the parameter of the
// layout kind that was set last.
class LayoutParameterProtocol {
public:
    virtual ~LayoutParameterProtocol() = default;
    virtual LayoutParameter* getLayoutParameter() const = 0;
};

}  // namespace engine::ui
