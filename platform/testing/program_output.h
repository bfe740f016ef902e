#pragma once
// Moved to testing/program_output.h; kept until the tests that still include it here
// are changed.
#include "testing/program_output.h"
