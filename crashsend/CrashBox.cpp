// crashbox: tells the user that the program crashed and its report could not
// be sent, in a box of its own, for the crash handler of a process that can
// no longer draw.
//
//   crashbox <text> <caption>
//
// Returns when the user has closed the box (at once in the headless mode,
// with the text on the standard error). Exits with 0, or 2 on wrong use.
#include "os/MessageBox.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: crashbox <text> <caption>\n", stderr);
        return 2;
    }
    if (!os::showMessageBox(argv[1], argv[2]))
        std::fprintf(stderr, "%s: %s\n", argv[2], argv[1]);
    return 0;
}
