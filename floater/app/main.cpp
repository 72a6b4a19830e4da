/*
 * Runs the floater and passes its result on as the exit code.
 */
#include "floater/app/FloaterEntry.h"

int main()
{
    return floaterWinMain();
}
