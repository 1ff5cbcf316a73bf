// Under LeakSanitizer: Mesa's software GL and the desktop bus that SDL opens keep some memory for
// the life of the process. Those are the system's, not ours; our own leaks still fail the run.
// The GL fixture keeps Mesa loaded to the end so that these frames can be named.

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libglapi.so\n"
         "leak:libLLVM\n"
         "leak:libdbus-1.so\n";
}
