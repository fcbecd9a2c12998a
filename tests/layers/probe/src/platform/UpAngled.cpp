/*
 * Reaches from platform up into app with an angle-bracket include.
 */
#include <app/Session.h>
int probe() {
    return sessionDay();
}
