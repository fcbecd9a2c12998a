#pragma once
// Moved to the shared widgets; this name stays for existing includes.
#include "app/ui/AdvanceInput.h"
