#pragma once

// Batch compiles: several build configurations of a project built one after another, and, for
// personalised books, all of them again for every record of a data file whose fields go into
// string-table variables before each build.

#include <wx/arrstr.h>
#include <wx/string.h>

class qbProject;
class wxStringTables;
class wxWindow;

// The batch dialog's choices, one record for the program, kept in the settings between runs
// (the book file name pattern only while the program runs). The first values are those the
// settings store has always written for a first run.
struct qbBatchBuildSettings
{
    bool m_applyData = false;
    wxString m_dataFilename;
    wxString m_bookFileNamePattern;
    wxString m_fieldSeparator;
    wxString m_stringTableName;
    bool m_stringTableIsGlobal = false;
    wxString m_variables;
    // The configurations last chosen, joined with "|", and whether the log is cleared first.
    wxString m_rememberedConfigurations;
    bool m_clearLogBeforeCompile = true;
};

qbBatchBuildSettings& qbGetBatchBuildSettings();

// The first fault of the personalisation settings, as the user is told it; empty when none.
wxString ValidatePersonalisation(const qbBatchBuildSettings& settings);

// What a batch run asks of its window.
class qbBatchBuildHost
{
public:
    virtual ~qbBatchBuildHost() = default;
    // The status line.
    virtual void ShowStatus(const wxString& text) = 0;
    // A line of the main window's log.
    virtual void Log(const wxString& text) = 0;
    // Empties the main window's log (the run asks for it when the settings say so).
    virtual void ClearLog() {}
    // A message box with OK.
    virtual void ShowMessage(const wxString& text) = 0;
    // Yes, No or Cancel (wxYES, wxNO, wxCANCEL) to a question.
    virtual int Ask(const wxString& question) = 0;
    // The book file name pattern the user accepted, for the dialog's field.
    virtual void SetBookFileNamePattern(const wxString&) {}
};

struct qbBatchBuildResult
{
    bool started = false;
    bool succeeded = true;
    bool cancelled = false;
    int books = 0;
};

// Builds the checked configurations (in the order given), once, or once for each record of the
// data file when the settings ask for personalised books. The status line tells the outcome.
qbBatchBuildResult RunBatchBuild(qbProject& project, const wxArrayString& checked, qbBatchBuildSettings& settings,
                                 wxStringTables* globalTables, qbBatchBuildHost& host, wxWindow* parent);
