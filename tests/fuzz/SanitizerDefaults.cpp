// Every sanitizer report ends a fuzz run, except those the suppression
// file lists for libraries we do not build.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" RK_FUZZ_UBSAN_SUPPRESSIONS;
}
