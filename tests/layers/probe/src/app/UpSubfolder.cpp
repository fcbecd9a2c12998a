/*
 * Reaches from app into its ui subfolder by a path relative to this folder.
 */
#include "ui/Label.h"
int probe() {
    return labelDay();
}
