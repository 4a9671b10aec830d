#include "report_text.h"
