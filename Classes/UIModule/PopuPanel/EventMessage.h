#pragma once

#include <string>

// A broadcast's event message as the gateway sends it: JSON with its "title"
// and "is_live" (a number; 1 while the broadcast is live).
class EventMessage {
public:
    // The title to show: empty for a message that is not live, has no title
    // or does not parse (logged).
    static std::string liveTitle(const std::string& json);
};
