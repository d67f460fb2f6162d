// Feeds arbitrary bytes to the HTML reader as the importers set it up (CSS parsing, anchors, tables,
// the object templates). The load must end, true or false, with a buffer that can be walked; nothing
// may crash, assert, recurse per level of nesting or allocate far beyond the input (run with
// -malloc_limit_mb). No search folder is given, so no file is ever opened.
//
// The first input byte picks the form: bit 0 without CSS parsing, bit 1 classes as styles.

#include "formats/wxRichTextHTMLAdvHandler.h"
#include "fuzz/FuzzToolkit.h"
#include "richtextutils/DefaultStyleSheet.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextHRuleObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>

#include <cstdint>
#include <cstdlib>

namespace {

wxRichTextSpecialObjectTemplates& Templates()
{
    static wxRichTextSpecialObjectTemplates* registry = [] {
        auto* templates = new wxRichTextSpecialObjectTemplates;
        templates->Add(new wxRichTextBookmarkObjectTemplate);
        templates->Add(new wxRichTextFootnoteObjectTemplate);
        templates->Add(new wxRichTextHTMLElementTemplate);
        templates->Add(new wxRichTextHRuleObjectTemplate);
        templates->BuildIndex();
        return templates;
    }();
    return *registry;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartToolkitForFuzzing();
    wxInitAllImageHandlers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    wxRichTextStyleSheet sheet;
    CreateDefaultStyles(&sheet, -1);
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(&sheet);
    wxRichTextHTMLAdvHandler handler;
    int flags = wxRICHTEXT_HANDLER_HTML_IMPORT_ANCHORS | wxRICHTEXT_HANDLER_HTML_STRICT;
    if (!(mode & 1))
        flags |= wxRICHTEXT_HANDLER_HTML_PARSE_CSS;
    if (mode & 2)
        flags |= wxRICHTEXT_HANDLER_HTML_CLASSES_AS_STYLES;
    handler.SetFlags(flags);
    handler.SetImportTables(true);
    handler.SetSpecialObjectTemplates(&Templates());
    wxMemoryInputStream stream(data + 1, size - 1);
    handler.LoadFile(&buffer, stream);
    buffer.GetText();
    buffer.SetStyleSheet(nullptr);
    return 0;
}
