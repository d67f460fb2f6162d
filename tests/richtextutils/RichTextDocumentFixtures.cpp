/*
 * Defines the wxWidgets class information through which StoredRichTextDocument can be created by
 * name.
 */
#include "RichTextDocumentFixtures.h"

namespace quobe::test {

wxIMPLEMENT_DYNAMIC_CLASS(StoredRichTextDocument, tsRichTextDocument);

} // namespace quobe::test
