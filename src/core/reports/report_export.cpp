#include "report_export.h"
