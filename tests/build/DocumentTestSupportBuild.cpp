// The real project files and text documents of the document tests, built into this test program too.
#include "documents/DocumentTestSupport.cpp"
