#include "sim/simulation_lock.h"

// What a thread sends to the peers while it holds the lock goes out as it
// lets the lock go.
OutboxLock g_simulationLock;
