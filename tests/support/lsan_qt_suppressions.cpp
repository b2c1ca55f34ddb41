// Link into a Qt test program built with the sanitizers: the system's font
// configuration library keeps a few allocations for the life of the process
// and never frees them, which LeakSanitizer would report in every test that
// lays out text; so does the D-Bus library that Qt's X platform opens a
// connection with. LeakSanitizer asks this hook for its built-in suppressions.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
