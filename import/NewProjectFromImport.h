#pragma once

// A whole new project made around imported content: the project file is created in the chosen
// folder, takes the book's metadata, options and cover, gets its build configurations, and the
// content the record describes (an unpacked e-book, or one document read into the record's buffer
// and cut into sections) becomes its book sections.

#include "import/EbookImport.h"
#include "project/qbQuobeProjectData.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class qbProject;
class wxProgressNotifier;

struct qbNewProjectSettings
{
    enum ContentSource
    {
        NoContent = 0,
        UnpackedBook = 1,
        // m_data.m_buffer, cut by m_data.m_importSettings' split choices.
        OneDocument = 2,
        // The HTML Help project named by m_data.m_importSettings.m_file, read while the project is
        // filled.
        HelpProject = 3,
    };

    qbNewProjectSettings() = default;
    ~qbNewProjectSettings() { m_data.m_buffer.SetStyleSheet(nullptr); }
    qbNewProjectSettings(const qbNewProjectSettings&) = delete;
    qbNewProjectSettings& operator=(const qbNewProjectSettings&) = delete;

    // The import settings and other per-project choices the new project starts from.
    qbQuobeProjectData m_data;
    // The file name typed for the project (its extension is replaced by ".quobe") and its folder.
    wxString m_projectFileName;
    wxString m_projectFolder;
    int m_contentSource = NoContent;
    // The book the reader unpacked, for an UnpackedBook source.
    qbImportedBook m_book;
    // For a OneDocument source: the sheet of the buffer's styles, and the paragraphs of the
    // buffer that a page break preceded.
    std::unique_ptr<wxRichTextStyleSheet> m_bufferSheet;
    std::vector<wxRichTextParagraph*> m_pageBreaks;
    // The book's cover image becomes the project's first cover design.
    bool m_importExistingCoverImage = true;
    // The names of the configurations a new project starts with, one per export format or preset
    // name; with none it starts with the one default configuration, which makes Epub.
    wxArrayString m_initialFormats;
    // No question before an existing project file of that name is overwritten, and no progress.
    bool m_quiet = false;
    // Set by CreateProjectFromSettings for an existing project: its configurations, metadata and
    // cover designs stay the user's.
    bool m_reimport = false;
    // Lines for the user (what was left out of the book).
    wxString m_reportText;
};

// The path the project file gets: the folder joined with the safe form of the typed name and the
// project extension.
wxString NewProjectPath(const qbNewProjectSettings& settings);

// Makes the project (closing the open ones first, asking before an existing file is overwritten)
// and fills it from the settings; the project, or none when nothing was created. Given an existing
// writable project, re-imports into it instead: the rich-text documents directly under its Content
// folder (with what lies below them) are deleted, its undo history cleared, and the content the
// settings describe comes in; it keeps its file. The caller has read that content already, so that
// a source that cannot be read never costs the project its documents.
qbProject* CreateProjectFromSettings(qbNewProjectSettings& settings, qbProject* existing,
                                     wxProgressNotifier* notifier);

// The part after the project exists: metadata, configurations, cover, content, book file names.
// True; failures inside the content importers are reported by them.
bool FillProjectFromSettings(qbProject& project, qbNewProjectSettings& settings, wxProgressNotifier* notifier);
