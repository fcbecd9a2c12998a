/*
 * Declares the label day and brings in the session header from the layer below.
 */
#pragma once
#include "app/Session.h"
int labelDay();
