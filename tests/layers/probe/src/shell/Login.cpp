/*
 * Hands the label day on as the login day; `labelDay` arrives through Login.h.
 */
#include "Login.h"
int loginDay() {
    return labelDay();
}
