#include "report_engine.h"
