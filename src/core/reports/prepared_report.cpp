#include "prepared_report.h"
