// The framework tests' recording project, storage and modules, built into this test program too.
#include "framework/ProjectTestSupport.cpp"
