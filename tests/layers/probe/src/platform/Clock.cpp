/*
 * Returns the constant 1 that the session, label and login days hand on.
 */
#include "Clock.h"
int clockNow() {
    return 1;
}
