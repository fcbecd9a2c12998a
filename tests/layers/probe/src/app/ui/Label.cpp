/*
 * Hands the session day on as the label day; `sessionDay` arrives through Label.h.
 */
#include "Label.h"
int labelDay() {
    return sessionDay();
}
