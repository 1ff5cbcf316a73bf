// The GL driver keeps allocations for the life of the process and unloads without freeing them;
// its frames show as unknown modules that no suppression can name. Leak checks stay on for every
// other program of the suite.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
