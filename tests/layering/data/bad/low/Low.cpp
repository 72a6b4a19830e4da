#include "low/Low.h"

#include "high/High.h"
#include "tests/Probe.h"
