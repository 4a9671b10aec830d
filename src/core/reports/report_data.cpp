#include "report_data.h"
