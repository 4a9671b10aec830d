#include "rep.h"
