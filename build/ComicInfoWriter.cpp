// The small description a comic-book archive carries beside its pictures.

#include "build/ebEpubGenerator.h"

#include "foundation/SafeSave.h"
#include "foundation/XmlEntities.h"
#include "foundation/wxImageBlock.h"

// Needs the basic information and the picture records in place, so it is called once the pictures
// are saved. The result is that of the save.
bool ebEpubGenerator::WriteComicInfo(const wxString& path)
{
    wxString text;
    text << "<?xml version=\"1.0\"?>\n"
         << "<ComicInfo xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    // A field without a value leaves no element behind.
    auto element = [&text](const char* name, const wxString& value) {
        if (!value.empty())
            text << "  <" << name << ">" << EscapeXMLEntitiesCopy(value) << "</" << name << ">\n";
    };
    element("Writer", m_basicInfo.GetAuthor());
    element("Summary", m_basicInfo.GetDescription());
    element("Publisher", m_basicInfo.GetPublisher());

    // Collected apart from the main text because the page count is written ahead of the list.
    wxString pages;
    int count = 0;
    for (size_t i = 0; i < m_fileLocations.m_htmlFiles.GetCount(); ++i) {
        const ebHtmlFile& file = m_fileLocations.m_htmlFiles[i];
        if (GetImageTypeFromExtension(file.m_filename) < 0)
            continue;
        // Numbers start at 0 and count pictures alone: the records a.png, b.xhtml and c.png give
        // images 0 and 1 and a page count of 2.
        pages << "    <Page Image=\"" << count++ << "\"";
        if (file.m_guideType == "cover")
            pages << " Type=\"FrontCover\"";
        if (!file.m_title.empty())
            pages << " Bookmark=\"" << EscapeXMLEntitiesCopy(file.m_title) << "\"";
        pages << "/>\n";
    }
    text << "  <PageCount>" << count << "</PageCount>\n"
         << "  <Pages>\n"
         << pages << "  </Pages>\n"
         << "</ComicInfo>\n";
    return SaveTextFile(path, text);
}
