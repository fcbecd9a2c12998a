/*
 * Takes the session day straight from the platform clock, so it is 1.
 */
#include "Session.h"
int sessionDay() {
    return clockNow();
}
