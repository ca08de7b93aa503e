// Compiled with a module's include path only: PROBE_HEADER must be found
// exactly when EXPECT_FOUND is 1.

#if __has_include(PROBE_HEADER) != EXPECT_FOUND
#error "PROBE_HEADER is not visible as this module's links say"
#endif
