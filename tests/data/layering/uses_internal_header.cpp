// Not compiled: the include check must refuse this file.
#include <ravlin/numerics/inversion.h>
#include "modal/modal.h"
#include <gridsearch.h>
