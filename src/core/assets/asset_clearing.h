#pragma once
// Emptying the register for a fresh start: every asset and everything that hangs on it, in one
// transaction. Operators, settings, options, company data, report templates and grid layouts stay.

// Deletes every row of the asset tables (reductions, repairs, modifications, pictures, accessories,
// depreciation, then the assets). Any failing statement rolls everything back and reaches the caller.
void ClearAssetData();
