/*
 * Reaches from app up into app/ui by a quoted path from the source root.
 */
#include "app/ui/Label.h"
int probe() {
    return labelDay();
}
