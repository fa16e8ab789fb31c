// LeakSanitizer's suppressions for the test programs that draw text through the toolkit.
// Fontconfig, under cairo's text drawing, keeps its pattern cache for the life of the process by
// design, and the toolkit's exit leaves it alone (a host's fontconfig is the process's): that is
// not a leak of ours. Read by LeakSanitizer at exit in the sanitizer build; unused elsewhere.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
