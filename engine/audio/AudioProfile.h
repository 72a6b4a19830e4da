#pragma once

#include <string>

namespace engine {
namespace experimental {

// Limits shared by every sound started under one name.
class AudioProfile {
public:
    std::string name;
    // Most sounds playing under the profile at once; 0 means no limit.
    unsigned int maxInstances = 0;
    // Least time in seconds between two starts; 0.0001 or less means none.
    double minDelay = 0.0;
};

}  // namespace experimental
}  // namespace engine
