/*
 * Reaches from app up into shell to return the login day.
 */
#include "shell/Login.h"
int probe() {
    return loginDay();
}
