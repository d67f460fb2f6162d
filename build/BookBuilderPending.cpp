// Stand-ins for the parts of the book builder that are completed elsewhere: the full section page
// assembly (decorations, remote media, page anchors, media overlays, page templates), embedded
// fonts, media and code documents and pronunciation lexicons. Each does the least a book needs:
// the page assembly writes the plain page; the others add nothing. Remove this file when the real
// operations arrive.

#include "build/ebEpubGenerator.h"
#include "build/qbHTMLPageContext.h"
#include "documents/XHTMLPageHead.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/PathUtils.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextHTMLAdvHandler.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/strconv.h>

bool qbProject::AssembleSectionPage(wxRichTextHTMLAdvHandler& writer, qbBuildConfiguration& configuration,
                                    qbHTMLPageContext&, ebEpubGenerator& generator,
                                    qbTextSectionScrap* section, qbSectionProperties& properties,
                                    wxRichTextBuffer& buffer, ebHtmlFile& page, wxRichTextStyleSheet*,
                                    wxProgressNotifier*)
{
    const wxString contentFolder = generator.GetContentFolder();
    const wxString path = ebEpubGenerator::JoinPath(contentFolder, page.m_filename);
    writer.SetTemporaryFolder(contentFolder);
    wxMemoryOutputStream stream;
    if (!writer.SaveFile(&buffer, stream))
        return false;
    std::string bytes(stream.GetSize(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    wxString body = wxString::FromUTF8(bytes.data(), bytes.size());
    for (const wxString& image : writer.GetImageFiles()) {
        wxString relative = MakePathRelativeToFolder(image, contentFolder);
        relative.Replace("\\", "/");
        ebHtmlFile file(relative);
        file.m_showInToc = false;
        file.m_showInNavMap = false;
        generator.GetFileLocations().AddHtmlFile(file);
    }
    if (wxString(body).Strip(wxString::both).empty())
        body = "<div></div>\n";

    wxString encoding = configuration.GetString("Content encoding");
    if (encoding.empty())
        encoding = "UTF-8";
    wxString text =
        BuildHTMLHead(section, this, properties, configuration, "styles.css", encoding, wxString());
    text << "<body>\n" << body << "</body>\n</html>\n";
    wxFFile file(path, "wb");
    if (!file.IsOpened())
        return false;
    wxCSConv conversion(encoding);
    return file.Write(text, conversion.IsOk() ? static_cast<const wxMBConv&>(conversion)
                                              : static_cast<const wxMBConv&>(wxConvUTF8)) &&
           file.Close();
}

bool qbProject::WriteEmbeddedFonts(wxTextOutputStream&, qbBuildConfiguration*, ebEpubGenerator&)
{
    return true;
}

bool qbProject::AddMediaDocumentsToEpub(qbBuildConfiguration*, ebEpubGenerator&)
{
    return true;
}

bool qbProject::AddCodeDocumentsToEpub(qbBuildConfiguration*, ebEpubGenerator&)
{
    return true;
}

bool qbProject::AddPronunciationLexicons(qbBuildConfiguration*, ebEpubGenerator&)
{
    return true;
}
