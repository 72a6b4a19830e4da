#pragma once

#include <string>

namespace engine {

// A node that shows a text.
class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;

    // UTF-8.
    virtual void setString(const std::string& label) = 0;
    virtual const std::string& getString() const = 0;
};

}  // namespace engine
