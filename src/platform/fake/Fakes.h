#pragma once
// Every small fake: the core ones and the screen-side ones.
#include "CoreFakes.h"
#include "MediaFakes.h"
