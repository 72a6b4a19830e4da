#pragma once

#include "low/detail/Detail.h"
