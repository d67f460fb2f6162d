#pragma once

// Pages of a fixed-layout book made from what an import brings in: a picture that the package
// marks as a page (every picture of a comic archive) becomes a page with the picture behind it.

#include <wx/string.h>

class ebHtmlFile;
class qbFixedLayoutDocument;
class qbProject;
class qbQuobeProjectData;
class tsDocument;
class wxRichTextBuffer;

// Fills the page from the file the reader loaded into the buffer (empty for a picture page): its
// spread kind from the record, its size from the picture, the viewport or the project, and, for a
// picture page, its background. The project's fixed-layout page size follows a size the file
// gives. True.
bool BuildFixedLayoutPage(qbProject& project, wxRichTextBuffer& buffer, const ebHtmlFile& file, const wxString& path,
                          qbFixedLayoutDocument& page, qbQuobeProjectData& importData,
                          const wxString& viewportContent = wxString());

// A picture page under the parent, or none with one warning ("Sorry, ..." naming the file) when
// the picture is too large, not a picture or damaged; the project is then left as it was.
tsDocument* ImportFixedLayoutImagePage(qbProject& project, const ebHtmlFile& file, const wxString& path,
                                       tsDocument* parent, qbQuobeProjectData& importData);

// A content page of a fixed-layout book as a fixed-layout page under the parent: a page of one
// picture has it as its background, a page with text one text box covering the page. None when
// the file cannot be read; the reader's messages are appended to `messages`.
tsDocument* ImportFixedLayoutHtmlPage(qbProject& project, const ebHtmlFile& file, const wxString& path,
                                      tsDocument* parent, qbQuobeProjectData& importData, wxString& messages);

class qbFixedLayoutSettings;

// The pages a new fixed-layout book starts with, "Page 1" to "Page <n>" under the Content folder,
// each with the settings' page size and margin and background, and placed in its spread by the
// book style: left and right pages in turn (without a spread for landscape pages two to a spread),
// or every page a double-page spread. None when the project has book sections already; the pages
// made otherwise.
int AddInitialFixedLayoutPages(qbProject& project, const qbFixedLayoutSettings& settings);
