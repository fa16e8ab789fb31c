// LeakSanitizer's suppressions for the renderer's test programs. Fontconfig, under cairo's text
// drawing, keeps its pattern cache for the life of the process by design and never frees it;
// that is not a leak of ours. Read by LeakSanitizer at exit in the sanitizer build; unused
// elsewhere.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
