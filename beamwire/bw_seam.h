// Marks an internal C++ function that tests (and the test-only tools) call
// directly. The library is built with hidden visibility, so such a function
// must be given default visibility to be reachable from a test executable.
#pragma once

#define BEAMWIRE_SEAM __attribute__((visibility("default")))
