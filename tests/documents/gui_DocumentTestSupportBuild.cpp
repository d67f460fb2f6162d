// The real project files of the headless document tests, built into this test program too.
#include "DocumentTestSupport.cpp"
