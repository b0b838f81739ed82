#include "utils/state.h"

// Every operation of a state defaults to doing nothing; the header holds them all.
