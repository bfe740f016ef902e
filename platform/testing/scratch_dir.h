#pragma once
// Moved to testing/scratch_dir.h; kept until the tests that still include it here
// are changed.
#include "testing/scratch_dir.h"
