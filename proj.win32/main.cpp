/*
 * Passes the process arguments to quorvanMain and returns its result.
 */
#include "proj.win32/ProgramEntry.h"

int main(int argc, char** argv)
{
    return quorvanMain(argc, argv);
}
