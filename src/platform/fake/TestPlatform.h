#pragma once
// The test platform lives in the test-support target (testsupport/); this name stays for
// existing includes.
#include "testsupport/TestPlatform.h"
