/*
 * Declares the login day and brings in the label header from the layer below.
 */
#pragma once
#include "app/ui/Label.h"
int loginDay();
