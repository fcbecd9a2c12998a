/*
 * Declares the session day and passes the clock's header on to its includers.
 */
#pragma once
#include "platform/Clock.h"
int sessionDay();
