#include "report_template.h"
