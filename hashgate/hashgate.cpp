// Placeholder translation unit; the hashing lands with the hash library work.
#include "hashgate.h"
