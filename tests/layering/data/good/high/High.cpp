#include "high/High.h"
#include "High.h"
#include "../low/Low.h"
#include <low/detail/Detail.h>
#include "GL/gl.h"
