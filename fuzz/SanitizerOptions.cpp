// The address sanitizer's defaults for every fuzz target. Freed memory is held in a
// quarantine of 16 MiB instead of 256: an input of these readers frees far less than that,
// so a use after free within an input is still caught, while the default sent every
// allocation to memory untouched for a while, paging it in and filling it again, which
// cost more than the readers themselves. ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
