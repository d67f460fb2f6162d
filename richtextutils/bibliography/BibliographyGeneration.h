#pragma once

// Generating a bibliography: bringing the citations of a piece of content up to date while
// collecting one entry per cited short name, and writing each collected entry as the paragraphs of
// the bibliography page. A build shares one collected database, one number counter and one
// synchronisation answer across every container it passes here.

#include "richtextutils/bibliography/wxRichTextBibRefDB.h"

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <vector>

class wxProgressNotifier;
class wxRichTextBibInfo;
class wxRichTextBibliographyFormatInterpreter;
class wxWindow;

// Holds what the bibliography's windows share: the help topic of its questions, set by the
// application at start-up; -1 means no help.
class wxRichTextBibliographyProcessor : public wxObject
{
public:
    static int GetHelpTopic() { return sm_helpTopic; }
    static void SetHelpTopic(int topic) { sm_helpTopic = topic; }

private:
    static int sm_helpTopic;

    wxDECLARE_CLASS(wxRichTextBibliographyProcessor);
};

// Walks every citation of the container (nested boxes, tables and the content of special objects
// included), collects the entry of each short name met for the first time (numbered from the
// counter, reconciled with the current databases, given its citation text, anchor and link) and,
// with update on, rewrites each citation object. Answers how many citation objects were rewritten.
int UpdateCitations(unsigned int& counter, wxRichTextParagraphLayoutBox* container, wxRichTextBibInfo& settings,
                    wxRichTextBibRefDB& collected, long bibliographyDocumentId, bool interactive, wxWindow* parent,
                    wxProgressNotifier* notifier, wxRichTextBibSyncChoice& answer, bool update);
// The same with an answer of its own, updating.
int UpdateCitations(unsigned int& counter, wxRichTextParagraphLayoutBox* container, wxRichTextBibInfo& settings,
                    wxRichTextBibRefDB& collected, long bibliographyDocumentId, bool interactive, wxWindow* parent,
                    wxProgressNotifier* notifier);

// Gives each citation of the container (the content of special objects included) the fields of the
// first entry, among the listed positions of the database, with its "Short name"; citations of
// other names, and those without a name, are left alone. Answers how many were given new fields.
int UpdateCitations(wxRichTextParagraphLayoutBox* container, const wxRichTextBibRefDB& database,
                    const std::vector<size_t>& positions);
// After the references changed: refreshes the citations of the entries of the current first
// database that are new or differ from the previous first database's entry of their name (every
// entry when the previous settings have no database). Nothing without a current database. Answers
// how many citations were refreshed.
int UpdateChangedCitations(wxRichTextParagraphLayoutBox* container, const wxRichTextBibInfo& previous,
                           const wxRichTextBibInfo& current);

// The anchor of an entry's bibliography paragraph: its short name made safe as an identifier.
wxString MakeBibliographyAnchor(const wxString& shortName);
// The link target of a citation: "doc:" with the bibliography document and the anchor.
wxString MakeBibliographyLink(long bibliographyDocumentId, const wxString& anchor);

// The detail page of the synchronisation question: the citation's fields, then the database entry's,
// each line red where the two differ.
wxString MakeCitationComparisonPage(const wxRichTextBibRef& citation, const wxRichTextBibRef& entry);

// Formats the entry with the interpreter's program and appends its paragraphs to the container, in
// the entry style, as a list item when the settings ask for a list, marked for Epub and anchored.
// A program that fails is reported as a warning and leaves what it wrote. Always true.
bool AppendBibliographyEntry(wxRichTextParagraphLayoutBox* container, const wxRichTextBibInfo& settings,
                             const wxRichTextBibRef& entry, wxRichTextBibliographyFormatInterpreter& interpreter);
