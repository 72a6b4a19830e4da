#pragma once

// The floater's log call: it takes a printf-style format with its arguments
// and writes nothing, since the floater keeps no log. The format is still
// checked against the arguments.
inline void floaterLog(const char*, ...) __attribute__((format(printf, 1, 2)));

inline void floaterLog(const char*, ...) {}
