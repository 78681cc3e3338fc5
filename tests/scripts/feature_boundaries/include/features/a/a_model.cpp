#include "features/a/a_model.h"
#include "features/b/b_model.h"
