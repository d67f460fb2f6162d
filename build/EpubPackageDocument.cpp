/*
 * Builds the text of an EPUB or talking-book package document and writes it into the working
 * folder. Control runs straight down WritePackageDocument: it settles fallback texts, adapts the
 * metadata attributes to the target format, then emits metadata, manifest, spine and guide in that
 * order. The manifest pass also collects spine candidates, so reading order depends on manifest
 * order. Ids tie the sections together, which is why the same rules choose them in both passes.
 * The names in m_archiveNames, and the durations and flags on the project's files, must be filled
 * in before the call.
 */
#include "build/EpubText.h"
#include "build/ebEpubGenerator.h"

#include "foundation/PathUtils.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextConversions.h"
#include "foundation/XmlEntities.h"
#include "project/wxSMILFile.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <cmath>

// Looks the extension up without its dot in a fixed table, then in a list of picture formats. The
// comparison is case sensitive, so callers in this code pass it in lower case. An unknown or empty
// extension gives an empty string, which the manifest pass takes as a reason to leave the entry
// out.
wxString MediaTypeFromExtension(const wxString& extension)
{
    struct Row
    {
        // Each list starts and ends with a semicolon so that a search matches whole extensions.
        // The key ";woff;" is not found in ";woff2;", and ";mp;" is not found in ";mp3;".
        const char* extensions;
        const char* type;
    };
    static const Row kRows[] = {
        {";ncx;", "application/x-dtbncx+xml"},
        {";smil;", "application/smil+xml"},
        {";pls;", "application/pls+xml"},
        {";xpgt;", "application/vnd.adobe-page-template+xml"},
        {";ttf;otf;", "application/vnd.ms-opentype"},
        {";woff;", "application/font-woff"},
        {";woff2;", "application/font-woff2"},
        {";css;", "text/css"},
        {";js;javascript;", "application/x-javascript"},
        {";mp3;", "audio/mpeg"},
        {";wma;", "audio/x-ms-wma"},
        {";ogg;", "audio/ogg"},
        {";aac;", "audio/aac"},
        {";m4a;", "audio/m4a"},
        {";mpg;mpeg;", "video/mpeg"},
        {";mp4;", "audio/mp4"},
        {";m4v;", "video/mpeg4"},
        {";mov;", "video/quicktime"},
        {";webm;", "video/webm"},
        {";svg;", "image/svg+xml"},
    };
    if (extension.empty())
        return wxString();
    const wxString key = ";" + extension + ";";
    for (const Row& row : kRows)
        if (wxString(row.extensions).Contains(key))
            return row.type;
    static const wxString kImages = ";jpg;jpeg;gif;bmp;png;xpm;pcx;tif;tiff;ico;";
    if (kImages.Contains(key)) {
        // Two short extensions differ from their registered subtype and are spelled out. The
        // remaining pictures use the extension itself, so "png" becomes "image/png".
        if (extension == "jpg")
            return "image/jpeg";
        if (extension == "tif")
            return "image/tiff";
        return "image/" + extension;
    }
    return wxString();
}

namespace {

const char* const kIndent = "        ";

// Expects a lower-case extension. Plain "xml" counts too, so such an entry is typed as XHTML and
// becomes a spine candidate unless it lies directly in META-INF.
bool IsHtmlExtension(const wxString& extension)
{
    return extension == "html" || extension == "htm" || extension == "xhtml" || extension == "xml";
}

// A comment's text may not hold "--"; the lines after the first are indented like the rest.
wxString CommentText(const wxString& comment)
{
    wxString text = comment;
    // One pass is not enough, because a replacement can leave a new pair where two results meet:
    // "----" becomes "- -- -", and the second pass turns that into "- - - -". The loop ends when
    // Replace reports no change.
    while (text.Replace("--", "- -"))
        ;
    // A final hyphen would join a closing marker that followed it directly, so a space keeps them
    // apart.
    if (text.EndsWith("-"))
        text += " ";
    text.Replace("\n", wxString("\n") + kIndent);
    return text;
}

// Leaves the first line as it is, since the caller writes its indent; each later line gets kIndent
// in front.
wxString IndentLines(const wxString& text)
{
    wxString result = text;
    result.Replace("\n", wxString("\n") + kIndent);
    return result;
}

// Keeps the order of first insertion and compares with case, so "svg" and "SVG" would both stay in
// the list.
void AppendUnique(wxArrayString& list, const wxString& word)
{
    if (list.Index(word, true) == wxNOT_FOUND)
        list.Add(word);
}

wxString JoinWords(const wxArrayString& words)
{
    wxString result;
    for (const wxString& word : words) {
        if (!result.empty())
            result += " ";
        result += word;
    }
    return result;
}

// Text that is not wholly a number gives 0: "800" yields 800, while "800px" yields 0. The cover
// code relies on this, since its greater-than-zero tests then skip the ratio and no division by
// zero can occur.
long ReadInteger(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) ? value : 0;
}

// One place in the reading order. The name is the entry's path as the manifest writes it, and it
// is also the key by which duplicates are detected. A false linear ends up as linear="no" in the
// EPUB forms.
struct SpineEntry
{
    wxString name;
    bool linear = true;
};

} // namespace

// Returns false only when the file cannot be written, after adding a message. The metadata in
// m_basicInfo is edited through a reference on the way, so attribute renames, removals and added
// ids remain in the object after the call, whatever the result.
bool ebEpubGenerator::WritePackageDocument()
{
    const int version = m_options.GetEpubVersionNumber();
    const bool above2 = version > 2;
    const bool daisy = m_options.IsDtb();
    // Either setting turns on the same extra meta elements and the limit of one title.
    const bool kindle = m_options.m_generateMobipocket || m_options.m_kindleFormat;
    const ebGeneratedContentInfo names(m_options);
    ebFileLocations& locations = m_fileLocations;
    const wxString& contentFolder = locations.m_contentFolderName;
    const wxString relativeName = ContentEntryName(locations.m_opfFilename);
    const wxString path = JoinPath(locations.m_workingFolder, relativeName);
    ebBasicInfo& info = m_basicInfo;

    // Step 2: the texts an instance without its own value falls back on.
    wxString subject = info.GetSubject();
    wxString title = info.GetTitle();
    title.Trim(true).Trim(false);
    wxString language = info.GetLanguage();
    wxString relation = info.GetRelation();
    wxString description = info.GetDescription();
    wxString author = info.GetAuthor();
    wxString publisher = info.GetPublisher();
    wxString date = info.GetDate();
    wxString rights = info.GetRights();
    wxString identifier = info.GetIdentifier();
    identifier.Trim(true).Trim(false);
    wxString format = info.GetFormat();
    wxString source = info.GetSource();
    const wxString url = info.GetURL();
    // One moment serves both the default publication date and the modification stamp, so the two
    // cannot come from different clock readings.
    const wxDateTime buildTime = m_buildTime.IsValid() ? m_buildTime : wxDateTime::Now();
    if (date.empty())
        date = buildTime.Format("%Y-%m-%d");
    if (relation.empty())
        relation = url;
    if (language.empty())
        language = "en";
    // Falls back in order to the URL with the title, the publisher with the title, then the title
    // alone. With no URL, publisher "Press" and title "Dawn", the identifier becomes "Press Dawn".
    // The title was trimmed earlier, so no stray blanks get into it.
    if (identifier.empty()) {
        if (!url.empty())
            identifier = url + "/" + title;
        else if (!publisher.empty())
            identifier = publisher + " " + title;
        else
            identifier = title;
    }
    // Escaping waits until the fallbacks are combined, so the pieces copied into the identifier
    // and the relation are covered as well. The list holds pointers, so the local strings
    // themselves change. The url constant stays raw, and values read later, such as the series,
    // need escaping where they are written.
    for (wxString* text : {&subject, &title, &language, &relation, &description, &author, &publisher, &date,
                           &rights, &identifier, &format, &source})
        EscapeXMLEntities(*text);

    // Step 3: the metadata in the form of this version.
    const wxString roleName = above2 ? "role" : "opf:role";
    const wxString fileAsName = above2 ? "file-as" : "opf:file-as";
    // The attribute names carry the opf prefix in version 2 and lose it in version 3, and a
    // talking book has neither attribute. Renaming in both directions lets metadata prepared for
    // one version serve the other.
    if (daisy) {
        info.m_author.RemoveAttribute("opf:role");
        info.m_author.RemoveAttribute("opf:file-as");
    } else if (above2) {
        info.m_author.RenameAttribute("opf:role", "role");
        info.m_author.RenameAttribute("opf:file-as", "file-as");
    } else {
        info.m_author.RenameAttribute("role", "opf:role");
        info.m_author.RenameAttribute("file-as", "opf:file-as");
    }
    if (!daisy) {
        info.m_author.EnsureAttribute(roleName, "aut");
        if (above2)
            info.m_date.RemoveAttribute("opf:event");
        else
            info.m_date.EnsureAttribute("opf:event", "publication");
        // A sorting name is derived only when there is exactly one author instance, because it is
        // made from the first value alone. Keywords are expanded beforehand so that the name is
        // built from the real text, and a sorting name already present is kept.
        if (info.m_author.m_instances.GetCount() == 1) {
            const wxString fileAs = MakeFileAsName(info.ExpandKeywords(info.m_author.GetFirstValue()));
            EpProperties& instance = info.m_author.m_instances[0];
            if (!fileAs.empty() && !instance.FindProperty(fileAsName))
                instance.SetValue(fileAsName, fileAs);
        }
    }
    for (ebMetaDataElement* element : {&info.m_author, &info.m_title, &info.m_subject, &info.m_description})
        element->RemoveAttribute("display-seq");
    wxString uniqueId = info.m_identifier.GetFirstAttribute("id");
    uniqueId.Trim(true).Trim(false);
    // The package element must name the id of an identifier element. When the metadata supplies
    // none, an instance is ensured first, so that index 0 exists, and then receives "BookId".
    if (uniqueId.empty()) {
        uniqueId = "BookId";
        info.m_identifier.EnsureInstance();
        info.m_identifier.m_instances[0].SetValue("id", "BookId");
    }
    if (above2)
        ConvertIdentifiersForEpub3(info.m_identifier);
    else
        info.m_title.RemoveAttribute("title-type");
    // Keeps the first title and drops the rest: with three titles, two are removed starting at
    // index 1. The count test also avoids asking for the removal of nothing.
    if (kindle && info.m_title.m_instances.GetCount() > 1)
        info.m_title.m_instances.RemoveAt(1, info.m_title.m_instances.GetCount() - 1);

    // Step 4: header.
    wxString text;
    text << "<?xml version=\"1.0\" encoding=\"" << m_options.m_encoding << "\"?>\n";
    if (daisy) {
        text << "<!DOCTYPE package PUBLIC \"+//ISBN 0-9673008-1-9//DTD OEB 1.2 Package//EN\" "
                "\"http://openebook.org/dtds/oeb-1.2/oebpkg12.dtd\">\n"
             << "<package xmlns=\"http://openebook.org/namespaces/oeb-package/1.0/\" unique-identifier=\""
             << EscapeXMLEntitiesCopy(uniqueId) << "\">\n";
    } else {
        text << "<package xmlns=\"http://www.idpf.org/2007/opf\" unique-identifier=\""
             << EscapeXMLEntitiesCopy(uniqueId) << "\" version=\"" << (above2 ? "3.0" : "2.0") << "\"";
        // Direction, prefix and the extra namespaces below are left out of the talking-book form,
        // whose package element was written above without a version.
        if (version >= 3 && m_options.m_rtl)
            text << " dir=\"rtl\"";
        if (!m_options.m_packagePrefix.empty())
            text << " prefix=\"" << m_options.m_packagePrefix << "\"";
        text << ">\n";
    }
    text << "    <metadata";
    if (!daisy && !m_options.m_metadataNamespaces.empty())
        text << " " << m_options.m_metadataNamespaces;
    text << ">\n";

    const ebEpubOptions* options = &m_options;
    // Prepared once because both metadata forms insert it near their start. It carries its own
    // indent and line break, so an empty setting leaves no blank line behind.
    const wxString comment =
        m_options.m_extraMetadataComment.empty()
            ? wxString()
            : wxString(kIndent) + "<!-- " + CommentText(m_options.m_extraMetadataComment) + " -->\n";

    // Step 6 first: the cover ids are needed by the metadata, the manifest and the spine.
    const bool generatedCover = HasCoverPageFile();
    // The generated page takes precedence over a project file marked as cover, and a marked file
    // that is missing is ignored. The id stays empty when there is neither, so the spine pass
    // tests for that before comparing.
    wxString coverPageId;
    if (generatedCover)
        coverPageId = MakeManifestId(names.m_coverFileName, wxEmptyString);
    else if (const ebHtmlFile* cover = locations.FindHtmlFileByGuideType("cover")) {
        if (!IsMissingFile(*cover)) {
            wxString name = cover->GetTargetName(locations, m_options);
            name.Replace("\\", "/");
            coverPageId = MakeManifestId(name, wxEmptyString);
        }
    }
    const wxString& coverImage = locations.m_coverImageFilename;
    // Only a picture that is there gets an id: a reference to an item the manifest lacks would
    // break the book.
    const bool coverImageExists = !coverImage.empty() && wxFileName::FileExists(coverImage);
    const wxString coverPictureId =
        coverImageExists ? MakeManifestId(wxFileName(coverImage).GetFullName(), wxEmptyString) : wxString();

    // The Dublin Core elements in the order both forms write them, each with its fallback text.
    auto metadataElements = [&]() {
        // Pointer pairs let one loop write every element without copying metadata. Contributors
        // have no fallback, hence the null pointer, which the loop turns into an empty string.
        const std::pair<const ebMetaDataElement*, const wxString*> elements[] = {
            {&info.m_title, &title},
            {&info.m_author, &author},
            {&info.m_contributors, nullptr},
            {&info.m_language, &language},
            {&info.m_identifier, &identifier},
            {&info.m_subject, &subject},
            {&info.m_description, &description},
            {&info.m_source, &source},
            {&info.m_relation, &relation},
            {&info.m_publisher, &publisher},
            {&info.m_date, &date},
            {&info.m_rights, &rights}};
        wxString markup;
        for (const auto& element : elements)
            markup << WriteMetaDataElement(*element.first, kIndent,
                                           element.second ? *element.second : wxString(), &info, options);
        return markup;
    };
    if (daisy) {
        text << "    <dc-metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                "xmlns:oebpackage=\"http://openebook.org/namespaces/oeb-package/1.0/\">\n";
        // This default is set after the escaping loop, which is harmless because the text holds no
        // markup characters. The EPUB branch does not write a format element.
        if (format.empty())
            format = "ANSI/NISO Z39.86-2005";
        text << comment;
        text << WriteMetaDataElement(info.m_format, kIndent, format, &info, options) << metadataElements();
        // A player needs the book's kind and its length: a book whose overlays play recordings
        // is a full-text book with audio, one without is text with its navigation file.
        double totalTime = 0.0;
        bool audio = false;
        for (size_t i = 0; i < locations.m_htmlFiles.GetCount(); ++i) {
            const ebHtmlFile& file = locations.m_htmlFiles[i];
            if (IsMissingFile(file))
                continue;
            const wxString extension = GetFileExtension(file.m_filename).Lower();
            // Overlay files add their length, while other files are checked for sound, by
            // extension or by declared type. Two overlays of 90 and 30.5 give 120.5 for the clock
            // value. Missing files count towards neither result.
            if (extension == "smil")
                totalTime += file.m_duration;
            else if (MediaTypeFromExtension(extension).StartsWith("audio/") ||
                     file.m_mediaType.StartsWith("audio/"))
                audio = true;
        }
        text << "    </dc-metadata>\n"
             << "    <x-metadata>\n"
             << kIndent << "<meta content=\"" << (audio ? "audioFullText" : "textNCX")
             << "\" name=\"dtb:multimediaType\"/>\n"
             << kIndent << "<meta content=\"" << (audio ? "audio,text,image" : "text,image")
             << "\" name=\"dtb:multimediaContent\"/>\n"
             << kIndent << "<meta content=\"" << FormatClockValue(totalTime) << "\" name=\"dtb:totalTime\"/>\n"
             << "    </x-metadata>\n";
    } else {
        text << comment;
        text << metadataElements();
        const wxString series = info.m_series.GetFirstValue();
        if (!series.empty())
            text << kIndent << "<meta name=\"calibre:series\" content=\"" << EscapeXMLEntitiesCopy(series)
                 << "\"/>\n";
        const wxString seriesIndex = info.m_seriesIndex.GetFirstValue();
        if (!seriesIndex.empty())
            text << kIndent << "<meta name=\"calibre:series_index\" content=\""
                 << EscapeXMLEntitiesCopy(seriesIndex) << "\"/>\n";
        // Disabled entries are skipped, and the empty fallback means a custom element has no
        // substitute text to draw on.
        for (size_t i = 0; i < info.m_customMetaData.GetCount(); ++i)
            if (info.m_customMetaData[i].m_enabled)
                text << WriteMetaDataElement(info.m_customMetaData[i], kIndent, wxEmptyString, &info,
                                             options);
        if (above2) {
            // The trailing Z declares UTC, so the time must be converted and not just formatted.
            // At five hours behind UTC, 23:30 on the 1st is written as 04:30 on the 2nd.
            text << kIndent << "<meta property=\"dcterms:modified\">"
                 << buildTime.Format("%Y-%m-%dT%H:%M:%SZ", wxDateTime::UTC) << "</meta>\n";
            if (!m_options.m_narrationHighlightingClass.empty())
                text << kIndent << "<meta property=\"media:active-class\">"
                     << m_options.m_narrationHighlightingClass << "</meta>\n";
            double total = 0.0;
            bool anyDuration = false;
            for (size_t i = 0; i < locations.m_htmlFiles.GetCount(); ++i) {
                const ebHtmlFile& file = locations.m_htmlFiles[i];
                if (GetFileExtension(file.m_filename).Lower() != "smil" || IsMissingFile(file))
                    continue;
                // The refines value points at a manifest item by id and ties this length to one
                // overlay; the entry without refines further down gives the length of the whole
                // book.
                text << kIndent << "<meta property=\"media:duration\" refines=\"#"
                     << MakeManifestId(file.m_filename, wxEmptyString) << "\">"
                     << FormatClockValue(file.m_duration) << "</meta>\n";
                total += file.m_duration;
                anyDuration = true;
            }
            // The flag, not the sum, decides: a book without overlays gets no total, while one
            // whose overlays have zero length still does.
            if (anyDuration)
                text << kIndent << "<meta property=\"media:duration\">" << FormatClockValue(total)
                     << "</meta>\n";
        }
        // The content "cover" is an id. The manifest pass gives exactly this id to the picture's
        // item, so the two places must change together.
        if (coverImageExists)
            text << kIndent << "<meta name=\"cover\" content=\"cover\"/>\n";
        if (kindle) {
            const wxString orientation = m_options.m_orientationLock.Lower();
            if (orientation == "portrait" || orientation == "landscape")
                text << kIndent << "<meta name=\"orientation-lock\" content=\"" << orientation << "\"/>\n";
            // Both sizes are needed to form the value: width "600" and height "800" give
            // "600x800".
            if (!m_options.m_fixedWidth.empty() && !m_options.m_fixedHeight.empty())
                text << kIndent << "<meta name=\"original-resolution\" content=\"" << m_options.m_fixedWidth
                     << "x" << m_options.m_fixedHeight << "\"/>\n";
            if (m_options.m_fixedLayout)
                text << kIndent << "<meta name=\"fixed-layout\" content=\"true\"/>\n";
            if (!m_options.m_bookType.empty() && m_options.m_bookType != "(none)")
                text << kIndent << "<meta name=\"book-type\" content=\"" << m_options.m_bookType << "\"/>\n";
            if (m_options.m_regionMagnification)
                text << kIndent << "<meta name=\"RegionMagnification\" content=\"true\"/>\n";
        }
        // Inserted as markup without escaping, since it is meant to hold whole elements; only the
        // line breaks are indented.
        if (!m_options.m_extraMetadata.empty())
            text << kIndent << IndentLines(m_options.m_extraMetadata) << "\n";
        // These statements apply to the whole book, so they are written only when every page is
        // fixed. In a mixed book the spine pass puts the matching properties on the individual
        // fixed pages.
        if (m_options.m_fixedLayout && !m_options.m_fixedAndReflowableLayout && above2) {
            text << kIndent << "<meta property=\"rendition:layout\">pre-paginated</meta>\n";
            const wxString orientation = m_options.m_orientationLock.Lower();
            if (orientation == "portrait" || orientation == "landscape")
                text << kIndent << "<meta property=\"rendition:orientation\">" << orientation << "</meta>\n";
            wxString spread = m_options.m_synthesizeSpreads.Lower();
            // The setting's "default" is not a value of the rendition vocabulary, where "auto"
            // leaves the choice to the reading system.
            if (spread == "default")
                spread = "auto";
            text << kIndent << "<meta property=\"rendition:spread\">" << spread << "</meta>\n";
            if (m_options.m_iBooks && !m_options.m_showBinding)
                text << kIndent << "<meta property=\"ibooks:binding\">false</meta>\n";
        }
    }
    text << "    </metadata>\n";

    // Step 7: manifest.
    wxArrayString manifest = m_archiveNames;
    // Works on a copy of the archive names. Remote resources are not in the archive, yet version 3
    // wants them declared in the manifest, so names holding "://" are added here once each.
    if (above2)
        for (size_t i = 0; i < locations.m_htmlFiles.GetCount(); ++i) {
            const wxString& name = locations.m_htmlFiles[i].m_filename;
            if (name.Contains("://") && manifest.Index(name, true) == wxNOT_FOUND)
                manifest.Add(name);
        }
    std::vector<SpineEntry> candidates;
    text << "    <manifest>\n";
    // A talking book's manifest lists its package too.
    if (daisy)
        text << "        <item id=\"opf\" href=\"" << EscapeXMLEntitiesCopy(relativeName)
             << "\" media-type=\"text/xml\"/>\n";
    for (wxString entry : manifest) {
        // Local names become relative to the package document, which lies in the content folder:
        // with folder "OEBPS", "OEBPS/text/a.html" becomes "text/a.html". Remote addresses must
        // stay untouched. The loop variable is a copy, so the list keeps the full names.
        if (!entry.Contains("://")) {
            if (!contentFolder.empty())
                entry.Replace(contentFolder + "/", wxEmptyString);
            entry.Replace("\\", "/");
        }
        // A negative index means the entry has no project file behind it, as with generated pages.
        // The pointer is then null, and the later steps fall back on the name alone.
        const int fileIndex = locations.FindHtmlFileByTarget(entry, m_options);
        const ebHtmlFile* file =
            fileIndex >= 0 ? &locations.m_htmlFiles[static_cast<size_t>(fileIndex)] : nullptr;
        wxString semantic, id, mediaType;
        if (file) {
            semantic = ConvertSemanticType(file->m_guideType, std::max(version, 2));
            id = file->m_id;
            mediaType = file->m_mediaType;
        }
        if (id.empty())
            id = MakeManifestId(entry, semantic);
        // The spine's toc attribute refers to "ncx", and the spine pass gives the contents page
        // the id "toc" by the same test on its name. Changing either id here alone would leave a
        // reference without an item.
        if (id == "toc_ncx")
            id = "ncx";
        else if (m_options.m_generateTOC && entry == names.m_tocFileName)
            id = "toc";
        // The mimetype file, the container description and the package itself are parts of the
        // container and not resources of the publication.
        if (entry == "mimetype" || entry == "META-INF/container.xml" || entry == locations.m_opfFilename)
            continue;
        const wxString extension = GetFileExtension(entry).Lower();
        if (mediaType.empty() && IsHtmlExtension(extension)) {
            // Container files that end in .xml would otherwise pass the extension test and be
            // listed as chapters.
            if (entry.BeforeLast('/') == "META-INF")
                continue;
            mediaType = "application/xhtml+xml";
            // Entries without a project file count as linear; project files follow their own
            // setting.
            candidates.push_back({entry, !file || file->m_includeInSpine});
        } else {
            // A talking book is read through its overlay files, so they become candidates too. The
            // spine pass filters this list again.
            if (daisy && (extension == "smil" || extension == "xml"))
                candidates.push_back({entry, true});
            if (mediaType.empty())
                mediaType = MediaTypeFromExtension(extension);
        }
        // No type could be found, and an item without media-type would be invalid, so the entry is
        // left out of the manifest.
        if (mediaType.empty())
            continue;
        // Runs before the properties are chosen, because the cover-image test below recognises the
        // picture by its new id.
        if (!coverPictureId.empty() && id == coverPictureId)
            id = "cover";
        // The talking-book form uses the older type name, so "application/smil+xml" becomes
        // "application/smil".
        if (daisy)
            mediaType.Replace("smil+xml", "smil");

        wxArrayString early;
        if (version == 3) {
            if (entry == "navtoc.xhtml")
                early.Add("nav");
            if (!coverPictureId.empty() && (id == coverPictureId || id == "cover"))
                early.Add("cover-image");
        }
        wxArrayString words;
        // Words typed by the user come first and the detected features follow. A word that is both
        // typed and detected, such as "scripted", appears once.
        if (above2 && file) {
            for (const wxString& word : TokenizeTrimmed(file->m_properties, " "))
                if (!word.empty())
                    AppendUnique(words, word);
            if (file->m_scripted)
                AppendUnique(words, "scripted");
            if (file->m_usesSvg)
                AppendUnique(words, "svg");
            if (file->m_usesMathML)
                AppendUnique(words, "mathml");
            if (file->m_usesRemoteResources)
                AppendUnique(words, "remote-resources");
        }
        text << "        <item id=\"" << EscapeXMLEntitiesCopy(id) << "\" href=\""
             << EscapeXMLEntitiesCopy(entry) << "\"";
        // One properties attribute: the nav and cover words lead, the file's own words follow.
        if (!early.empty()) {
            for (const wxString& word : words)
                AppendUnique(early, word);
            text << " properties=\"" << JoinWords(early) << "\"";
            // Emptied so that the test after media-type adds no second properties attribute, which
            // XML forbids on one element. For an SVG cover picture the attribute written above
            // reads "cover-image svg".
            words.clear();
        }
        if (version == 3 && file && !file->m_mediaOverlayFilename.empty())
            text << " media-overlay=\"" << MakeManifestId(file->m_mediaOverlayFilename, wxEmptyString)
                 << "\"";
        text << " media-type=\"" << mediaType << "\"";
        if (!words.empty())
            text << " properties=\"" << EscapeXMLEntitiesCopy(JoinWords(words)) << "\"";
        text << "/>\n";
    }
    text << "    </manifest>\n";

    // Step 8: reading order.
    std::vector<SpineEntry> spine;
    // Compares names exactly, so the names pushed up front must have the same form as the manifest
    // entries. That is why backslashes are replaced in the cover's name.
    auto inSpine = [&spine](const wxString& name) {
        return std::any_of(spine.begin(), spine.end(),
                           [&name](const SpineEntry& e) { return e.name == name; });
    };
    if (generatedCover)
        spine.push_back({names.m_coverFileName, true});
    else if (const ebHtmlFile* cover = locations.FindHtmlFileByGuideType("cover")) {
        if (!IsMissingFile(*cover)) {
            wxString name = cover->GetTargetName(locations, m_options);
            name.Replace("\\", "/");
            spine.push_back({name, cover->m_includeInSpine});
        }
    }
    // Generated pages go to the front only when the project marks no file of its own for that
    // role. A file so marked keeps its place among the candidates.
    if (m_options.m_generateTitlePage && !locations.FindHtmlFileByGuideType("title-page"))
        spine.push_back({names.m_titlePageFileName, true});
    if (m_options.m_generateTOC && !locations.FindHtmlFileByGuideType("toc"))
        spine.push_back({names.m_tocFileName, true});
    // Everything not already placed follows in manifest order. The talking-book XML candidates
    // that are neither HTML nor overlays drop out here.
    for (const SpineEntry& candidate : candidates) {
        const bool html = ebHtmlFile(candidate.name).IsHtml();
        if (!html && !(daisy && GetFileExtension(candidate.name) == "smil"))
            continue;
        if (!inSpine(candidate.name))
            spine.push_back(candidate);
    }

    // Step 9: spine.
    text << "    <spine";
    if (m_options.m_generateNCX && !daisy)
        text << " toc=\"ncx\"";
    if (version >= 3 && m_options.m_rtlPageProgression)
        text << " page-progression-direction=\"rtl\"";
    if (m_options.m_generateAdobePageMap && m_pageMap.GetCount() > 0 && version < 3)
        text << " page-map=\"pageMap\"";
    text << ">\n";
    for (const SpineEntry& entry : spine) {
        // The navigation document stays in the manifest with its nav property but is not part of
        // the reading order.
        if (entry.name == "navtoc.xhtml")
            continue;
        const int fileIndex = locations.FindHtmlFileByTarget(entry.name, m_options);
        const ebHtmlFile* file =
            fileIndex >= 0 ? &locations.m_htmlFiles[static_cast<size_t>(fileIndex)] : nullptr;
        wxString semantic, properties;
        if (file) {
            // The talking-book itemref is written without a linear attribute, so an excluded file
            // has to be dropped entirely. In the EPUB forms it stays and is marked linear="no".
            if (daisy && !file->m_includeInSpine)
                continue;
            semantic = ConvertSemanticType(file->m_guideType, std::max(version, 2));
            properties = file->m_spineProperties;
            if (file->m_fixedLayoutPage && m_options.m_fixedLayout && m_options.m_fixedAndReflowableLayout &&
                above2) {
                // Overrides the book's reflowable default for this page. Orientation "landscape"
                // and spread "none" give "rendition:layout-pre-paginated
                // rendition:orientation-landscape rendition:spread-none", appended to the file's
                // own properties. A spread of "default" adds no word, unlike the book-wide
                // setting, which writes "auto".
                wxString words = "rendition:layout-pre-paginated";
                const wxString orientation = m_options.m_orientationLock.Lower();
                if (orientation == "portrait" || orientation == "landscape")
                    words << " rendition:orientation-" << orientation;
                const wxString spread = m_options.m_synthesizeSpreads.Lower();
                if (spread != "default")
                    words << " rendition:spread-" << spread;
                properties = properties.empty() ? words : properties + " " + words;
            }
        } else if (entry.name == names.m_coverFileName && m_options.m_fixedLayout && above2 &&
                   m_options.m_coverWidth > 0 && m_options.m_coverHeight > 0 &&
                   m_options.m_orientationLock.Lower() == "landscape" &&
                   ReadInteger(m_options.m_fixedWidth) > 0 && ReadInteger(m_options.m_fixedHeight) > 0) {
            // Shapes are compared as width over height in whole hundredths. A cover of 600 by 800
            // gives 75 and a page of 1200 by 800 gives 150, so that cover has the shape of half a
            // page. The conditions above keep both divisors positive.
            const long cover =
                static_cast<long>(100.0 * static_cast<double>(static_cast<float>(m_options.m_coverWidth) /
                                                              static_cast<float>(m_options.m_coverHeight)));
            const long page = static_cast<long>(
                100.0 * static_cast<double>(static_cast<float>(ReadInteger(m_options.m_fixedWidth)) /
                                            static_cast<float>(ReadInteger(m_options.m_fixedHeight))));
            const wxString spreadSetting = m_options.m_synthesizeSpreads.Lower();
            const wxString spreadWords = spreadSetting == "landscape" || spreadSetting == "both"
                                             ? "rendition:spread-landscape page-spread-right"
                                             : "rendition:spread-none page-spread-right";
            // With two pages per spread, the fixed size describes one page, so a cover twice as
            // wide is centred over both. Otherwise the size describes the full spread: a cover of
            // that shape is centred, and one of half that shape goes to the right. A cover that
            // fits neither keeps empty properties.
            if (m_options.m_pagesPerSpread.Lower() == "two") {
                if (IsWithinTolerance(cover, 2 * page, 10))
                    properties = "rendition:page-spread-center";
                else if (IsWithinTolerance(cover, page, 10))
                    properties = spreadWords;
            } else if (IsWithinTolerance(cover, page, 10))
                properties = "rendition:page-spread-center";
            else if (IsWithinTolerance(cover, page / 2, 10))
                properties = spreadWords;
        }
        wxString id;
        if (m_options.m_generateTOC && entry.name == names.m_tocFileName)
            id = "toc";
        else if (file && !file->m_id.empty())
            // The manifest lists the file under its own id; the reference must name that item.
            id = file->m_id;
        else
            id = MakeManifestId(entry.name, semantic);
        // The cover page can also be taken out of the linear order by option, but only when cover
        // generation is on and a cover picture is set.
        bool linear = entry.linear;
        if (id == coverPageId && !coverPageId.empty() && m_options.m_generateCoverPage &&
            !coverImage.empty() && m_options.m_excludeCoverFromReadingOrder)
            linear = false;
        text << "        <itemref idref=\"" << EscapeXMLEntitiesCopy(id) << "\"";
        if (!daisy) {
            if (!linear)
                text << " linear=\"no\"";
            if (!properties.empty())
                text << " properties=\"" << EscapeXMLEntitiesCopy(properties) << "\"";
        }
        text << "/>\n";
    }
    text << "    </spine>\n";

    // Step 10: guide, always in UTF-8.
    wxString guide;
    int references = 0;
    // The caption must arrive already escaped, while the type and the target are escaped here. The
    // counter tells the end of the method whether there is a guide to write.
    auto addReference = [&guide, &references](const wxString& type, const wxString& caption,
                                              const wxString& href) {
        guide << "        <reference type=\"" << EscapeXMLEntitiesCopy(type) << "\" title=\"" << caption
              << "\"\n"
              << "            href=\"" << EscapeXMLEntitiesCopy(href) << "\" />\n";
        ++references;
    };
    if (m_options.m_generateGuide) {
        const bool coverWritten = generatedCover;
        if (coverWritten)
            addReference("cover", EscapeXMLEntitiesCopy(GetLocalizedString(names.m_coverTitle)),
                         names.m_coverFileName);
        if (m_options.m_generateTitlePage)
            addReference("title-page", EscapeXMLEntitiesCopy(GetLocalizedString(names.m_titlePageTitle)),
                         names.m_titlePageFileName + "#titlepage");
        if (m_options.m_generateTOC)
            addReference("toc", EscapeXMLEntitiesCopy(GetLocalizedString(names.m_tocTitle)),
                         names.m_tocFileName + "#tableofcontents");
        for (size_t i = 0; i < locations.m_htmlFiles.GetCount(); ++i) {
            const ebHtmlFile& file = locations.m_htmlFiles[i];
            const wxString& type = file.m_guideType;
            if (file.m_filename.empty() || !(file.IsHtml() || file.IsText()) || IsMissingFile(file))
                continue;
            if (type.empty() || type == "<none>" || type == "(none)")
                continue;
            // A role already filled by a generated page is not listed again for a project file, so
            // the guide names one target for it.
            if ((type == "cover" && coverWritten) ||
                (type == "title-page" && m_options.m_generateTitlePage) ||
                (type == "toc" && m_options.m_generateTOC))
                continue;
            // The target gets the same slash and folder treatment as the manifest names, so that
            // it matches the item's href.
            wxString href = file.GetTargetName(locations, m_options);
            href.Replace("\\", "/");
            if (!contentFolder.empty())
                href.Replace(contentFolder + "/", wxEmptyString);
            addReference(type, EscapeXMLEntitiesCopy(file.m_title), href);
        }
    }

    std::string bytes = EncodeEpubText(text, m_options.m_encoding);
    // A guide element needs at least one reference, so without any the whole element is left out.
    if (references > 0)
        bytes += EncodeEpubText("    <guide>\n" + guide + "    </guide>\n", "UTF-8");
    bytes += EncodeEpubText("</package>\n", m_options.m_encoding);
    if (!WriteEpubBytes(path, bytes)) {
        AddMessage(wxString::Format(_("Could not create %s."), path), 0);
        return false;
    }
    // Registered only after the write succeeded, so a failed package leaves no entry behind.
    RegisterUnique(relativeName, path);
    return true;
}
