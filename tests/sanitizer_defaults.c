/* The sanitizers' settings built into every executable of a sanitizer build.
 * The runtimes ask the program for them at start; the environment's
 * ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS are read after them, so a
 * variable still overrides what it names. The build defines the ORVEK_*_OPTIONS
 * strings and makes lsan_suppressions.inc from tests/lsan.supp. */

/* Visible to the sanitizer runtime, which looks these up in the program
 * although everything else of ours is hidden. */
#define ORVEK_SANITIZER_SETTING __attribute__((visibility("default"), used))

ORVEK_SANITIZER_SETTING const char* __asan_default_options(void) { return ORVEK_ASAN_OPTIONS; }

ORVEK_SANITIZER_SETTING const char* __ubsan_default_options(void) { return ORVEK_UBSAN_OPTIONS; }

ORVEK_SANITIZER_SETTING const char* __lsan_default_options(void) { return ORVEK_LSAN_OPTIONS; }

ORVEK_SANITIZER_SETTING const char* __lsan_default_suppressions(void) {
    return
#include "lsan_suppressions.inc"
        ;
}
