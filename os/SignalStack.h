#pragma once

namespace os {

// Gives the calling thread a stack of its own for signal handlers, so that a
// crash handler still runs when the thread has used up its stack (endless
// recursion). Every thread the program starts calls this first; the stack is
// released when the thread ends. A thread that has such a stack already keeps
// it. False when none could be set up.
bool useSignalStack();

}  // namespace os
