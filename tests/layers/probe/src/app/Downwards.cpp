/*
 * Adds the session day and the clock value (1 + 1 = 2), reaching same-folder and lower-layer
 * headers by four include spellings.
 */
#include "../platform/Clock.h"
#include "Session.h"
#include "app/Session.h"
#include <platform/Clock.h>
int probe() {
    return sessionDay() + clockNow();
}
