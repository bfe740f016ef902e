// flite's message function, in a library of its own that the stand-in loads
// ahead of flite's: flite's libraries find their messages here, and nothing
// of flite reaches the host program's standard error. What flite says on a
// run that goes on is of no use to a listener ("udb failed to find entry
// for: y-k", a pair of sounds its diphone voice lacks, said once for every
// such pair of a long word); a failure that matters is said by the stand-in,
// once, in its own words.
#include <cstdarg>

extern "C" __attribute__((visibility("default"))) int cst_errmsg(const char*, ...) { return 0; }
