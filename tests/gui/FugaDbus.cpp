// Window tests on a display: libdbus keeps a buffer of its own for the life of the process (Qt's
// accessibility bridge), which the leak checker must not report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
