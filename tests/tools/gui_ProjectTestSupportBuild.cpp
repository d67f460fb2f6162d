// The framework tests' recording project, storage and modules, built into the display tests too.
#include "framework/ProjectTestSupport.cpp"
