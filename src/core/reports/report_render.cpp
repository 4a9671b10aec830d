#include "report_render.h"
