// The recording project and the rich-text document fixtures, built into the GUI test program too.
#include "RichTextDocumentFixtures.cpp"
#include "framework/ProjectTestSupport.cpp"
