/*
 * Writes the book's navigation files: the NCX, the Epub 3 navigation document and the page map.
 * The first two take their entries from the navigation map or, when it is empty, from the
 * generated pages and the list of section files; page entries come from the page map. Entries
 * whose target is missing are left out. Each writer builds its whole text in a string, saves it,
 * and registers the file with the book only after saving has worked. WriteNCX may also convert the
 * identifiers in the shared book information, which later users of it then see.
 */
#include "build/EpubText.h"
#include "build/ebEpubGenerator.h"

#include "foundation/XmlEntities.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

// The epub:type attributes of the navigation document belong to this namespace.
const char* const kOpsNamespace = "http://www.idpf.org/2007/ops";

// Links inside a book use forward slashes, and file names are looked up in this form too.
wxString Slashed(wxString path)
{
    path.Replace("\\", "/");
    return path;
}

// A comment may not hold "--" nor end in "-".
wxString CommentSafe(const wxString& text)
{
    wxString result = text;
    // One pass is not enough: "---" first becomes "- --", which still holds a double hyphen, and
    // only the second pass gives "- - -". The loop ends when nothing was replaced.
    while (result.Replace("--", "- -"))
        ;
    if (result.EndsWith("-"))
        result += " ";
    return result;
}

} // namespace

// Returns text that is already escaped, so callers must write it as it is. Trimming only decides
// whether there is a title; one with text keeps its own blanks.
wxString ebEpubGenerator::NavigationLabel(const wxString& title, const wxString& link)
{
    wxString label = title;
    label.Trim(true).Trim(false);
    if (!label.empty())
        return EscapeXMLEntitiesCopy(title);
    // A navigation entry without text is no use to a reader (and an Epub 3 book with one is
    // invalid): the file name stands in, and the writer says which section lacks a title.
    const wxString file = link.BeforeFirst('#');
    // The insertion succeeds only the first time, so a section is reported once even though
    // several writers ask for its label.
    if (m_untitledReported.insert(file).second)
        AddMessage(wxString::Format(
                       _("The section in %s has no title; its file name is used in the contents."), file),
                   0);
    return EscapeXMLEntitiesCopy(file);
}

// Leaves points open while deeper ones follow, so nesting comes from the order and levels of the
// entries. The result is false only when the file cannot be written.
bool ebEpubGenerator::WriteNCX()
{
    const wxString entry = ContentEntryName("toc.ncx");
    const wxString path = JoinPath(m_fileLocations.m_workingFolder, entry);
    const ebGeneratedContentInfo names(m_options);
    ebBasicInfo& info = m_basicInfo;
    long versionNumber = 0;
    // This changes m_basicInfo itself and has to come before the identifier is read, so that
    // dtb:uid gets the converted value.
    if (!m_options.m_epubVersion.empty() && m_options.m_epubVersion.ToLong(&versionNumber) &&
        versionNumber > 2)
        ConvertIdentifiersForEpub3(info.m_identifier);

    wxString identifier = info.GetIdentifier();
    const wxString firstId = info.m_identifier.GetFirstAttribute("id");
    // The instance that carries the first id attribute takes precedence over the general
    // identifier, if there is such an id.
    if (!firstId.empty())
        if (const EpProperties* instance = info.m_identifier.FindInstanceByAttribute("id", firstId))
            identifier = info.ExpandKeywords(instance->GetString("Value"));
    identifier.Trim(true).Trim(false);
    wxString language = info.GetLanguage();
    if (language.empty())
        language = "en";
    wxString title = info.GetTitle();
    // The NCX needs some unique id, so one is made up from what the book has: publisher "P" and
    // title "T" give "P T", and a URL would come before the publisher.
    if (identifier.empty()) {
        const wxString url = info.GetURL();
        const wxString publisher = info.GetPublisher();
        wxString trimmedTitle = title;
        trimmedTitle.Trim(true).Trim(false);
        if (!url.empty())
            identifier = url + "/" + trimmedTitle;
        else if (!publisher.empty())
            identifier = publisher + " " + trimmedTitle;
        else
            identifier = trimmedTitle;
    }
    wxString author = info.GetAuthor();
    // Escaped once here, in place, so these four can go straight into the text below. Code further
    // down that needs the plain title has to fetch it again.
    for (wxString* text : {&identifier, &language, &title, &author})
        EscapeXMLEntities(*text);

    // Starts at 1, so a book without section files still states a valid depth.
    int maxDepth = 1;
    for (size_t i = 0; i < m_fileLocations.m_htmlFiles.GetCount(); ++i)
        maxDepth = std::max(maxDepth, m_fileLocations.m_htmlFiles[i].m_level);

    wxString out;
    out << "<?xml version=\"1.0\" encoding=\"" << m_options.m_encoding << "\" ?>\n";
    // The document type is left out for a plain Epub 3 book; Epub 2 and DAISY books get it.
    if (!(m_options.GetEpubVersionNumber() >= 3 && !m_options.IsDtb()))
        out << "<!DOCTYPE ncx PUBLIC \"-//NISO//DTD ncx 2005-1//EN\" "
               "\"http://www.daisy.org/z3986/2005/ncx-2005-1.dtd\">\n";
    out << "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" xml:lang=\"" << language
        << "\" version=\"2005-1\">\n"
        << "    <head>\n"
        << "        <meta name=\"dtb:uid\" content=\"" << identifier << "\" />\n"
        << "        <meta name=\"dtb:depth\" content=\"" << wxString::Format("%d", maxDepth) << "\" />\n"
        << "        <meta name=\"dtb:totalPageCount\" content=\"0\" />\n"
        << "        <meta name=\"dtb:maxPageNumber\" content=\"0\" />\n"
        << "    </head>\n\n"
        << "    <docTitle>\n"
        << "        <text>" << title << "</text>\n"
        << "    </docTitle>\n\n";
    if (m_options.IsDtb() && !author.empty())
        out << "    <docAuthor>\n"
            << "        <text>" << author << "</text>\n"
            << "    </docAuthor>\n\n";
    out << "    <navMap>\n";

    // Cover, title page and contents page ahead of the sections.
    wxArrayString preLinks, preTitles;
    // The two arrays run in parallel and must grow together. Titles go in already escaped, while
    // links stay plain and are escaped when written.
    if (m_options.m_showCoverInNavMap) {
        if (HasCoverPageFile()) {
            preLinks.Add(names.m_coverFileName);
            preTitles.Add(EscapeXMLEntitiesCopy(GetLocalizedString("Cover Page")));
        } else if (const ebHtmlFile* cover = m_fileLocations.FindHtmlFileByGuideType("cover")) {
            // Without a generated cover page, a section marked as cover in the guide takes its
            // place, provided it is shown in the navigation and its file is there.
            if (cover->m_showInNavMap && !IsMissingFile(*cover)) {
                preLinks.Add(Slashed(cover->GetTargetName(m_fileLocations, m_options)));
                // Last() is the link added on the line before, so the link has to go in first.
                preTitles.Add(NavigationLabel(GetLocalizedString(cover->m_title), preLinks.Last()));
            }
        }
    }
    // A navigation map of the project's own decides about title page and contents page itself, so
    // these two are added only without one. The cover above is added in both cases.
    const bool hasMap = m_navMap.GetCount() > 0;
    const wxString& topBookmark = m_options.m_navMapTopBookmark;
    if (!hasMap && m_options.m_generateTitlePage) {
        // When sections are linked with a top bookmark, the generated pages are linked with their
        // own anchors in the same way.
        preLinks.Add(names.m_titlePageFileName + (topBookmark.empty() ? "" : "#titlepage"));
        // Takes the title afresh, because the local copy is already escaped and would be escaped
        // twice.
        preTitles.Add(NavigationLabel(info.GetTitle(), preLinks.Last()));
    }
    if (!hasMap && m_options.m_generateTOC) {
        preLinks.Add(names.m_tocFileName + (topBookmark.empty() ? "" : "#tableofcontents"));
        preTitles.Add(EscapeXMLEntitiesCopy(GetLocalizedString("Table of Contents")));
    }
    // Both counters run on into the sections below, so the ids and play orders made there follow
    // those of the pages ahead.
    int pointNumber = 1;
    int playOrder = 1;
    for (size_t i = 0; i < preLinks.size(); ++i) {
        out << "        <navPoint id=\"navPoint-" << pointNumber << "\" playOrder=\"" << playOrder << "\">\n"
            << "            <navLabel>\n"
            << "                <text>" << preTitles[i] << "</text>\n"
            << "            </navLabel>\n"
            << "            <content src=\"" << EscapeXMLEntitiesCopy(preLinks[i]) << "\" />\n"
            << "        </navPoint>\n";
        ++pointNumber;
        ++playOrder;
    }

    // The number of navPoint elements open at the moment, which is also the level of the last one
    // written.
    int depth = 0;
    int previousPlayOrder = 0;
    wxString previousLink;
    // Closes what has to be closed, then opens a point and leaves it open for its children. The
    // level must lie between 1 and depth + 1; a greater jump would make depth count points never
    // opened, and too many end tags would follow.
    auto openPoint = [&](int level, const wxString& id, int order, const wxString& label,
                         const wxString& link, const char* contentEnd) {
        // Points at the same level or deeper end here: with depth 3 and a new level 2, the points
        // at 3 and 2 are closed and the new one becomes a child of level 1.
        while (depth >= level) {
            out << IndentText("    </navPoint>", depth, 4) << "\n";
            --depth;
        }
        const wxString prefix(' ', static_cast<size_t>(level) * 4);
        out << prefix << "    <navPoint id=\"" << EscapeXMLEntitiesCopy(id) << "\" playOrder=\"" << order
            << "\">\n"
            << prefix << "        <navLabel>\n"
            << prefix << "            <text>" << label << "</text>\n"
            << prefix << "        </navLabel>\n"
            << prefix << "        <content src=\"" << EscapeXMLEntitiesCopy(link) << "\"" << contentEnd
            << "\n";
        depth = level;
    };

    if (hasMap) {
        for (size_t i = 0; i < m_navMap.GetCount(); ++i) {
            const ebNavMapItem& item = m_navMap.GetItem(i);
            if (!item.m_showInNavMap)
                continue;
            wxString id = item.m_id;
            // Only an item without an id of its own uses up a number.
            if (id.empty())
                id = wxString::Format("navPoint-%d", pointNumber++);
            const wxString link = FixLinkAnchor(Slashed(item.m_source));
            // An item without a link cannot be a point, since each needs a target. Its title is
            // kept as an XML comment, and the levels are not touched.
            if (link.empty()) {
                if (!item.m_title.empty())
                    out << IndentText("        ", depth, 4) << "<!-- "
                        << CommentSafe(EscapeXMLEntitiesCopy(item.m_title)) << " -->\n";
                continue;
            }
            // Skipped before the play order moves on, so that stays without gaps; a generated id
            // number may already be used up.
            if (IsMissingTarget(link))
                continue;
            int level = std::max(1, item.m_level);
            const wxString label = NavigationLabel(item.m_title, link);
            // Neighbouring points with the same target must share a play order. With links a, a, b
            // and a counter at 4, the orders are 4, 4 and 5, because the counter is always set to
            // one past the last order used.
            const int order = link == previousLink ? previousPlayOrder : playOrder;
            previousLink = link;
            if (level > depth + 1) {
                AddMessage(wxString::Format(_("In NavMap (contents), section %s has a level greater than the "
                                              "previous level plus one. Ignoring."),
                                            label),
                           0);
                // The item is kept and pulled up: at depth 1 a level of 4 becomes 2, which
                // openPoint can nest.
                level = depth + 1;
            }
            openPoint(level, id, order, label, link, "/>");
            previousPlayOrder = order;
            playOrder = order + 1;
        }
    } else {
        for (const FileEntry& file : ListNavigationFiles(preLinks)) {
            wxString link = file.link;
            // Added before the comparison below, so that the play order depends on the link as it
            // is written. A link with an anchor keeps it.
            if (!topBookmark.empty() && !link.Contains("#"))
                link << "#" << topBookmark;
            const int order = link == previousLink ? previousPlayOrder : playOrder;
            previousLink = link;
            // Same limit as for the map, but without a message.
            const int level = std::min(std::max(1, file.level), depth + 1);
            openPoint(level, wxString::Format("navPoint-%d", pointNumber++), order,
                      NavigationLabel(file.title, link), link, " />");
            previousPlayOrder = order;
            playOrder = order + 1;
        }
    }
    // Closes the points still open after the last entry; with none written, depth is 0 and nothing
    // happens.
    while (depth > 0) {
        out << IndentText("    </navPoint>", depth, 4) << "\n";
        --depth;
    }
    out << "    </navMap>\n";

    if (m_options.m_generatePageList && m_pageMap.GetCount() > 0) {
        out << "    <pageList id=\"pages\" class=\"pageList\">\n";
        for (size_t i = 0; i < m_pageMap.GetCount(); ++i) {
            if (IsMissingTarget(m_pageMap.GetPageTarget(i)))
                continue;
            const wxString name = EscapeXMLEntitiesCopy(m_pageMap.GetPageName(i));
            // The id uses the index in the page map, so it stays unique when pages are skipped.
            out << "        <pageTarget id=\"page" << i << "\" value=\"" << name << "\" type=\"normal\">\n"
                << "            <navLabel>\n"
                << "                <text>" << name << "</text>\n"
                << "            </navLabel>\n"
                << "            <content src=\"" << EscapeXMLEntitiesCopy(m_pageMap.GetPageTarget(i))
                << "\"/>\n"
                << "        </pageTarget>\n";
        }
        out << "    </pageList>\n";
    }
    out << "</ncx>\n";

    if (!WriteEpubTextFile(path, out, m_options.m_encoding)) {
        AddMessage(wxString::Format(_("Could not create %s."), path), 0);
        return false;
    }
    RegisterUnique(entry, path);
    return true;
}

// Tells WriteNavigationDocument whether a landmarks section is worth starting. An item counts when
// its file is in the book's list and its guide type has an Epub 3 counterpart.
int ebEpubGenerator::CountLandmarks(const ebNavMap& map) const
{
    int count = 0;
    for (size_t i = 0; i < map.GetCount(); ++i) {
        const int index =
            m_fileLocations.FindHtmlFile(Slashed(map.GetItem(i).m_source).BeforeFirst('#'), false);
        // The index is tested first because -1 for an unknown file would turn into a huge
        // subscript in the cast.
        if (index >= 0 &&
            !ConvertSemanticType(m_fileLocations.m_htmlFiles[static_cast<size_t>(index)].m_guideType, 3)
                 .empty())
            ++count;
    }
    return count;
}

// Writes nested lists for the contents, or one flat list of typed entries for the landmarks. A
// list item stays open until the next entry shows whether a child list belongs inside it. The
// counter is the caller's, so ids go on rising from one list to the next.
bool ebEpubGenerator::WriteNavList(const ebNavMap& map, int& idCounter, wxString& out, bool landmarks)
{
    int depth = 0;
    wxString previousFile;
    const wxString prefix = landmarks ? "guide" : "navtoc";
    for (size_t i = 0; i < map.GetCount(); ++i) {
        const ebNavMapItem& item = map.GetItem(i);
        const wxString file = Slashed(item.m_source).BeforeFirst('#');
        const int index = m_fileLocations.FindHtmlFile(file, false);
        wxString type =
            index >= 0
                ? ConvertSemanticType(m_fileLocations.m_htmlFiles[static_cast<size_t>(index)].m_guideType, 3)
                : wxString();
        // Several entries in a row may point into one file, such as a chapter and its parts; only
        // the first of them becomes a landmark.
        if (landmarks && file == previousFile)
            type.clear();
        if (type == "(none)" || type == "<none>")
            type.clear();
        // Set before the entry can be skipped, so a hidden entry also counts as the first of its
        // file.
        previousFile = file;
        if (!item.m_showInNavMap || (landmarks && type.empty()))
            continue;
        const wxString id = wxString::Format("%s-%d", prefix, idCounter++);
        const wxString link = FixLinkAnchor(Slashed(item.m_source));
        if (!link.empty() && IsMissingTarget(link))
            continue;
        const int level = landmarks ? 1 : std::max(1, item.m_level);
        const wxString title = NavigationLabel(item.m_title, link.empty() ? file : link);
        // Unlike in the NCX, the entry is dropped, not pulled up. Depth stays as it was, so
        // children that are deeper still are dropped as well.
        if (level > depth + 1) {
            AddMessage(
                wxString::Format(_("In table of contents, section %s has a level greater than the previous "
                                   "level plus one. Ignoring."),
                                 title),
                0);
            continue;
        }
        // Same level: only the previous sibling has to end, and its list goes on.
        if (depth == level)
            out << IndentText("</li>", level, 4) << "\n";
        else if (depth > level) {
            // From depth 3 to level 1 this ends item and list at 3, then item and list at 2. The
            // line after the loop ends the item at 1, whose list stays open for the new entry.
            while (depth > level) {
                out << IndentText("</li>", depth, 4) << "\n" << IndentText("</ol>", depth, 4) << "\n";
                --depth;
            }
            out << IndentText("</li>", level, 4) << "\n";
        }
        const wxString p(' ', static_cast<size_t>(level) * 4);
        const wxString q(' ', static_cast<size_t>(level + 1) * 4);
        // The level is now exactly depth + 1, so a single new list is enough, and it falls inside
        // the item still open above it.
        if (level > depth)
            out << p << "<ol>\n";
        // An entry without a link becomes a span, which serves as a heading over its children.
        out << p << "<li id=\"" << id << "\">\n" << q << (link.empty() ? "<span" : "<a");
        if (landmarks)
            out << " epub:type=\"" << type << "\"";
        if (link.empty())
            out << ">" << title << "</span>\n";
        else
            out << " href=\"" << EscapeXMLEntitiesCopy(link) << "\">" << title << "</a>\n";
        depth = level;
    }
    // Each level still open needs both its item and its list closed, from the innermost outwards.
    for (; depth >= 1; --depth)
        out << IndentText("</li>", depth, 4) << "\n" << IndentText("</ol>", depth, 4) << "\n";
    return true;
}

// Puts up to three nav sections into one XHTML page: contents, landmarks and page list. A section
// without entries is left out. The result is false only when the file cannot be written.
bool ebEpubGenerator::WriteNavigationDocument()
{
    const wxString entry = ContentEntryName("navtoc.xhtml");
    const wxString path = JoinPath(m_fileLocations.m_workingFolder, entry);
    const ebGeneratedContentInfo names(m_options);

    wxString out;
    WriteXHTMLHead(out, EscapeXMLEntitiesCopy(m_basicInfo.GetTitle()), m_fileLocations.m_cssFilename,
                   m_options.m_rtl ? ebTEXT_RTL : 0, &m_options, nullptr, nullptr);
    out << "<body>\n";

    // Stands in for an empty navigation map without changing the member. It is declared out here
    // because map may point to it until the end of the method.
    ebNavMap fallback;
    int idCounter = 1;
    const ebNavMap* map = &m_navMap;
    if (m_navMap.GetCount() == 0) {
        wxArrayString preLinks;
        auto addPre = [&](const wxString& link, const wxString& title) {
            ebNavMapItem item(1, title, link);
            fallback.AddItem(item);
            preLinks.Add(link);
        };
        if (m_options.m_showCoverInNavMap && HasCoverPageFile())
            addPre(names.m_coverFileName, GetLocalizedString("Cover Page"));
        if (m_options.m_generateTitlePage)
            addPre(names.m_titlePageFileName, m_basicInfo.GetTitle());
        if (m_options.m_generateTOC)
            addPre(names.m_tocFileName, GetLocalizedString("Table of Contents"));
        for (const FileEntry& file : ListNavigationFiles(preLinks))
            fallback.AddItem(ebNavMapItem(file.level, file.title, file.link));
        idCounter = static_cast<int>(fallback.GetCount()) + 1;
        map = &fallback;
    }
    // Declared on each nav element, so epub:type does not depend on what the page head declares.
    const wxString ns = wxString(" xmlns:epub=\"") + kOpsNamespace + "\"";
    if (map->GetCount() > 0) {
        out << "    <nav" << ns << " epub:type=\"toc\" id=\"navtoc\">\n"
            << "    <h2>" << EscapeXMLEntitiesCopy(GetLocalizedString("Table of Contents")) << "</h2>\n\n";
        WriteNavList(*map, idCounter, out, false);
        out << "    </nav>\n";
    }
    // Without this test a book with no typed sections would get a heading with no list under it.
    if (CountLandmarks(*map) > 0) {
        out << "    <nav" << ns << " epub:type=\"landmarks\" id=\"guide\">\n"
            << "    <h2>" << EscapeXMLEntitiesCopy(GetLocalizedString("Guide")) << "</h2>\n";
        // The counter carries on: if the contents ended with "navtoc-3", the first landmark is
        // "guide-4".
        WriteNavList(*map, idCounter, out, true);
        out << "    </nav>\n";
    }
    if (m_pageMap.GetCount() > 0) {
        out << "    <nav" << ns << " epub:type=\"page-list\" id=\"page-list\">\n"
            << "    <h2>Page Map</h2>\n"
            << "    <ol>\n";
        for (size_t i = 0; i < m_pageMap.GetCount(); ++i)
            if (!IsMissingTarget(m_pageMap.GetPageTarget(i)))
                out << "      <li><a href=\"" << EscapeXMLEntitiesCopy(m_pageMap.GetPageTarget(i)) << "\">"
                    << EscapeXMLEntitiesCopy(m_pageMap.GetPageName(i)) << "</a></li>\n";
        out << "    </ol>\n"
            << "    </nav>\n";
    }
    out << "</body>\n</html>";
    // Always UTF-8, whereas the NCX and the page map follow the encoding set in the options.
    if (!WriteEpubTextFile(path, out, "UTF-8")) {
        AddMessage(wxString::Format(_("Could not create %s."), path), 0);
        return false;
    }
    RegisterUnique(entry, path);
    return true;
}

// A book without pages needs no page map, so that counts as success and nothing is written or
// registered.
bool ebEpubGenerator::WritePageMap()
{
    if (m_pageMap.GetCount() == 0)
        return true;
    const ebGeneratedContentInfo names(m_options);
    const wxString entry = ContentEntryName(names.m_pageMapFileName);
    const wxString path = JoinPath(m_fileLocations.m_workingFolder, entry);
    wxString out;
    out << "<?xml version=\"1.0\" encoding=\"" << m_options.m_encoding << "\"?>\n"
        << "<page-map xmlns=\"http://www.idpf.org/2007/opf\">\n";
    for (size_t i = 0; i < m_pageMap.GetCount(); ++i)
        if (!IsMissingTarget(m_pageMap.GetPageTarget(i)))
            out << "  <page name=\"" << EscapeXMLEntitiesCopy(m_pageMap.GetPageName(i)) << "\" href=\""
                << EscapeXMLEntitiesCopy(m_pageMap.GetPageTarget(i)) << "\" />\n";
    out << "</page-map>\n";
    // The encoding has to be the one named in the XML declaration above.
    if (!WriteEpubTextFile(path, out, m_options.m_encoding)) {
        AddMessage(wxString::Format(_("Could not create %s."), path), 0);
        return false;
    }
    Register(entry, path);
    // Besides being registered, the page map joins the book's file list, with its own media type
    // and a fixed id by which it can be referred to. The show flags are off because it is not a
    // page to read. This comes after the writing, so a failed map is not listed.
    ebHtmlFile file(names.m_pageMapFileName);
    file.m_mediaType = "application/oebps-page-map+xml";
    file.m_id = "pageMap";
    file.m_showInToc = false;
    file.m_showInNavMap = false;
    m_fileLocations.m_htmlFiles.Add(file);
    return true;
}
