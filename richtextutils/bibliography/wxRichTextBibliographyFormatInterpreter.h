#pragma once

// Runs a bibliography formatting template over one entry: the entry's fields are the program's
// variables (with person-name functions such as "Author.surnamesfirst"), and "write" appends styled
// text runs to the interpreter's own rich-text output. Also the person-name rules that citations and
// the entry sort share, and the paragraph and character styles a bibliography needs.

#include "richtextutils/bibliography/xiInterpreter.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <memory>

class wxRichTextBibInfo;
class wxRichTextStyleSheet;

class wxRichTextBibliographyFormatInterpreter : public xiInterpreter
{
public:
    // Registers a "write" command in the process-wide registry.
    wxRichTextBibliographyFormatInterpreter();
    // Empties the whole command registry.
    ~wxRichTextBibliographyFormatInterpreter() override;

    // The other's program and variables.
    void Copy(const wxRichTextBibliographyFormatInterpreter& other);

    wxRichTextStyleSheet* GetStyleSheet() const { return m_styleSheet; }
    void SetStyleSheet(wxRichTextStyleSheet* styleSheet) { m_styleSheet = styleSheet; }
    const wxRichTextBibInfo* GetSettings() const { return m_settings; }
    void SetSettings(const wxRichTextBibInfo* settings) { m_settings = settings; }

    wxRichTextProperties& GetVariables() { return m_variables; }
    const wxRichTextProperties& GetVariables() const { return m_variables; }
    void SetVariables(const wxRichTextProperties& variables) { m_variables = variables; }

    wxRichTextBuffer& GetOutput() { return *m_output; }
    const wxRichTextBuffer& GetOutput() const { return *m_output; }
    // Empties the output and gives it one empty paragraph, ready for an entry.
    void ResetOutput();

    // Exact names. A name ending in a person-name function (".surname", ".surnames", ".forenames",
    // ".surnamelast", ".surnamefirst", ".surnameslast", ".surnamesfirst", any case) applies it to the
    // variable before the dot. Missing variables read as empty text, never null.
    bool HasVariable(const wxString& name) const override;
    wxVariant GetVariable(const wxString& name) const override;
    void SetVariable(const wxString& name, const wxVariant& value) override;

    // The variables that come from the settings: "FormatAsList".
    virtual void PrepareVariables();

private:
    wxRichTextProperties m_variables;
    std::unique_ptr<wxRichTextBuffer> m_output;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    const wxRichTextBibInfo* m_settings = nullptr;

    wxDECLARE_CLASS(wxRichTextBibliographyFormatInterpreter);
};

// Loads the program a bibliography build uses: the template named by the build configuration when
// it names one that exists (neither empty nor "(default)"), else the settings' current template;
// the built-in program when that one is empty or is not valid XML. False, with the message in
// error, when not even the built-in program loads.
bool LoadBibliographyFormattingProgram(wxRichTextBibliographyFormatInterpreter& interpreter,
                                       const wxRichTextBibInfo& settings, const wxString& configurationTemplate,
                                       wxString& error);

// Person lists: names separated by ";", each written "Surname, Forenames" or "Forenames Surname".
wxArrayString SplitPersonList(const wxString& text);
void SplitPersonName(const wxString& name, wxString& forenames, wxString& surname);
wxString GetPersonSurname(const wxString& name);
wxArrayString GetPersonSurnames(const wxString& text);
// "Surname, Forenames" becomes "Forenames Surname"; other names stay.
wxString PersonNameSurnameLast(const wxString& name);
wxArrayString PersonNamesSurnameLast(const wxString& text);
// "Forenames Surname" becomes "Surname, Forenames"; other names stay.
wxString PersonNameSurnameFirst(const wxString& name);
wxArrayString PersonNamesSurnameFirst(const wxString& text);

// Adds the title, group and entry paragraph styles and the citation character style that the
// settings name and the sheet lacks; true when it added one.
bool EnsureBibliographyStyles(const wxRichTextBibInfo& settings, wxRichTextStyleSheet* styleSheet,
                              int entryFontSize);
