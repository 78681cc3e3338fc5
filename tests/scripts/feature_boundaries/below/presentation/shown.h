#include "features/a/a_model.h"
