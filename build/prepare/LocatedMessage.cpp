/*
 * Builds the messages a build reports, in two forms: tied to an object in a section's working
 * buffer, or to the book or a document without a position. The located form asks the line numbers
 * for the object's paragraph and passes that number through the section's source map, which yields
 * the position and the document it came from. Both set text and prefix first and then hand the
 * finished message to the project.
 */
#include "build/prepare/LocatedMessage.h"

#include "project/ProjectBuildServices.h"
#include "project/ebEpubError.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/wxRichTextLineNumbers.h"

#include <wx/intl.h>

ebEpubError MakeLocatedMessage(const qbMessagePlace& place, wxRichTextObject* object,
                               wxRichTextObject* enclosing, int severity, const wxString& text,
                               const wxString& keyText, const wxString& hint, const wxArrayString& links)
{
    wxRichTextObject* located = enclosing ? enclosing : object;
    ebEpubError message(severity, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(text, keyText);
    message.FormatPrefix("Quobe");
    message.SetTip(hint);
    for (const wxString& link : links)
        message.AddLink(link);
    message.SetDocumentId(place.documentId);
    // The number belongs to the working buffer, so place.numbers must have been built after the
    // last change to its paragraphs. The source map then turns it into a position and an id in the
    // source documents.
    const int number = place.numbers.GetNumber(located);
    int sourceDocument = place.sourceMap.GetDefaultValue();
    message.SetPosition(place.sourceMap.MapPosition(number, sourceDocument));
    message.SetSourceDocumentId(place.sourceMap.GetValue(number));
    message.SetLocation(GetObjectLocationPath(located));
    SetBuildMessageRange(message, located);
    return message;
}

void AddLocatedMessage(qbProject& project, const qbMessagePlace& place, wxRichTextObject* object,
                       wxRichTextObject* enclosing, int severity, const wxString& text,
                       const wxString& keyText, const wxString& hint, const wxArrayString& links)
{
    project.AddBuildMessage(
        MakeLocatedMessage(place, object, enclosing, severity, text, keyText, hint, links));
}

void AddProgramMessage(qbProject& project, int severity, const wxString& text, const wxString& keyText,
                       const wxString& hint, std::initializer_list<wxString> links, int documentId)
{
    ebEpubError message(severity, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(text, keyText);
    message.FormatPrefix("Quobe");
    message.SetTip(hint);
    for (const wxString& link : links)
        if (!link.empty())
            message.AddLink(link);
    message.SetDocumentId(documentId);
    // There is no paragraph to open here, which -1 marks; the document id may still name a
    // document.
    message.SetPosition(-1);
    project.AddBuildMessage(message);
}

wxString WithSeeAlso(const wxString& hint, const char* article)
{
    return hint + " " + _("See also") + " " + article + ".";
}
