#pragma once

// What templates ask of the book writers while they produce their fragments. The writers are built on
// this library, so they install their answers here at start-up; until they do (and for a null writer)
// every question gets the answer of a plain writer: no DTBook mode, no Kindle anchor optimisation, no
// identifiers written yet, no extra attributes, no endnotes mode.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextHTMLAdvHandler;
class wxRichTextODTHandler;

struct HTMLWriterQueries
{
    // Positive while the DTBook writer writes.
    int (*dtbookLevel)(const wxRichTextHTMLAdvHandler* writer) = nullptr;
    bool (*kindleAnchorOptimisation)(const wxRichTextHTMLAdvHandler* writer) = nullptr;
    // The writer's list of identifiers already written in the current document.
    bool (*hasWrittenId)(const wxRichTextHTMLAdvHandler* writer, const wxString& id) = nullptr;
    void (*addWrittenId)(wxRichTextHTMLAdvHandler* writer, const wxString& id) = nullptr;
    // Further HTML attributes from the object's own custom-attribute properties, each with its leading
    // space.
    wxString (*extraAttributes)(wxRichTextHTMLAdvHandler* writer, wxRichTextObject* object) = nullptr;
};
void SetHTMLWriterQueries(const HTMLWriterQueries& queries);
const HTMLWriterQueries& GetHTMLWriterQueries();

struct ODTWriterQueries
{
    // The project being written places notes of undecided kind as endnotes.
    bool (*endnotesMode)(const wxRichTextODTHandler* writer) = nullptr;
};
void SetODTWriterQueries(const ODTWriterQueries& queries);
const ODTWriterQueries& GetODTWriterQueries();

int GetWriterDTBookLevel(const wxRichTextHTMLAdvHandler* writer);
bool WriterOptimisesKindleAnchors(const wxRichTextHTMLAdvHandler* writer);
bool WriterHasWrittenId(const wxRichTextHTMLAdvHandler* writer, const wxString& id);
void WriterAddWrittenId(wxRichTextHTMLAdvHandler* writer, const wxString& id);
wxString GetWriterExtraAttributes(wxRichTextHTMLAdvHandler* writer, wxRichTextObject* object);
bool WriterUsesEndnotesMode(const wxRichTextODTHandler* writer);
