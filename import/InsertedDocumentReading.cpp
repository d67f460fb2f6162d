#include "import/InsertedDocumentReading.h"

#include "documents/InsertDocument.h"
#include "import/DocumentImport.h"
#include "project/qbProject.h"

#include <wx/richtext/richtextbuffer.h>

#include <vector>

namespace {

class ImportReader : public qbInsertedDocumentReader
{
public:
    bool ReadDocument(const wxString& path, qbInsertedDocumentKind, qbProject& project, wxRichTextBuffer& buffer,
                      wxString& messages) override
    {
        // The reader notes numbering and caption sequences in the record it is given: a copy, so
        // that an inserted document leaves the project's own as they are.
        qbQuobeProjectData importData = project.GetProjectData();
        std::vector<wxRichTextParagraph*> pageBreaks;
        wxString title;
        return ReadDocumentForNewProject(path, importData, buffer, pageBreaks, title, messages);
    }
};

ImportReader g_reader;

} // namespace

void InstallInsertedDocumentReading()
{
    qbInsertedDocumentReader::Install(&g_reader);
}

void RemoveInsertedDocumentReading()
{
    qbInsertedDocumentReader::Install(nullptr);
}
