#include "report_expression.h"
