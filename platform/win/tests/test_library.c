/* A library for the loader tests. */
__attribute__((visibility("default"))) int kel_test_answer(void) { return 42; }
