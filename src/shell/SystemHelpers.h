#pragma once

// Returns freed heap memory to the system after a dialog closes (the Linux
// counterpart of trimming the process working set).
void TrimWorkingSet();
