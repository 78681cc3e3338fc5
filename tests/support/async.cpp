#include "support/async.h"
