#pragma once
// The check of a whole register for what the program did not put there: values it cannot read, objects it
// does not create, texts longer than their column and records of assets that do not exist.

#include "data/stored_values.h"

class TDatabase;

// Everything the check finds, each as an entry of the check's table: first what the embedded database holds
// beyond or short of the register (the sentence in Reason alone), then the values the program cannot read
// (FindUnreadableValues), texts longer than their column and records whose asset does not exist, table by
// table.
QList<TUnreadableValue> FindRegisterFaults(TDatabase &db);
