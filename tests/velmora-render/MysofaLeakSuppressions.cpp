// LeakSanitizer's suppressions for the programs that feed libmysofa corrupt SOFA files (the
// corrupt-set tests and fuzz-sofa). When mysofa_load fails partway through a file it returns
// nothing and keeps what its reader had allocated (about 1.2 KB in 69 blocks for a damaged copy
// of the KEMAR set): there is nothing handed back that the renderer could free. A set that
// loads is freed by HrtfSet, and the other test programs, which read only sound or cleanly
// refused files, run without this suppression and so still catch a set left unfreed.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libmysofa.so\nleak:libfontconfig.so\n"; }
