/*
 * Declares the clock value and includes nothing, which keeps it the lowest layer.
 */
#pragma once
int clockNow();
