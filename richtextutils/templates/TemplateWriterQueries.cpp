/*
 * Holds one process-wide table of function pointers for the HTML writer and one for the
 * OpenDocument writer, and wraps their entries in functions that templates can call without
 * checks. Installing copies a whole table, so entries left null in the new one go back to the
 * plain answer. The writers are passed through without being looked into, so this library needs
 * only their forward declarations.
 */
#include "richtextutils/templates/TemplateWriterQueries.h"

namespace {

HTMLWriterQueries& HTMLQueries()
{
    // Built on the first call, so it is ready even when a setter runs during another file's static
    // initialisation.
    static HTMLWriterQueries queries;
    return queries;
}

ODTWriterQueries& ODTQueries()
{
    static ODTWriterQueries queries;
    return queries;
}

} // namespace

void SetHTMLWriterQueries(const HTMLWriterQueries& queries)
{
    HTMLQueries() = queries;
}

const HTMLWriterQueries& GetHTMLWriterQueries()
{
    return HTMLQueries();
}

void SetODTWriterQueries(const ODTWriterQueries& queries)
{
    ODTQueries() = queries;
}

const ODTWriterQueries& GetODTWriterQueries()
{
    return ODTQueries();
}

int GetWriterDTBookLevel(const wxRichTextHTMLAdvHandler* writer)
{
    return writer && HTMLQueries().dtbookLevel ? HTMLQueries().dtbookLevel(writer) : 0;
}

bool WriterOptimisesKindleAnchors(const wxRichTextHTMLAdvHandler* writer)
{
    return writer && HTMLQueries().kindleAnchorOptimisation && HTMLQueries().kindleAnchorOptimisation(writer);
}

bool WriterHasWrittenId(const wxRichTextHTMLAdvHandler* writer, const wxString& id)
{
    return writer && HTMLQueries().hasWrittenId && HTMLQueries().hasWrittenId(writer, id);
}

void WriterAddWrittenId(wxRichTextHTMLAdvHandler* writer, const wxString& id)
{
    if (writer && HTMLQueries().addWrittenId)
        HTMLQueries().addWrittenId(writer, id);
}

wxString GetWriterExtraAttributes(wxRichTextHTMLAdvHandler* writer, wxRichTextObject* object)
{
    return writer && HTMLQueries().extraAttributes ? HTMLQueries().extraAttributes(writer, object)
                                                   : wxString();
}

bool WriterUsesEndnotesMode(const wxRichTextODTHandler* writer)
{
    return writer && ODTQueries().endnotesMode && ODTQueries().endnotesMode(writer);
}
