#pragma once
// The cores this process may run on, as the system tells it: what a run's
// threads are fitted to.
namespace quarnel {

// Its affinity, not the cores that exist, and no more than its control
// groups' CPU quota allows (system/cpu_quota.h); at least 1.
int UsableCores();

}  // namespace quarnel
