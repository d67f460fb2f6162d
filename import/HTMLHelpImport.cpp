/*
 * Turns an HTML Help project into book sections, a navigation map and a keyword index. The main
 * import reads the project file's options, file list and aliases, parses the contents file into a
 * list of tags and walks that list once, importing a topic at its first entry and reusing the
 * document at later ones. The walk structure carries the shared state: resolved paths, refused
 * topics, imported ids and the cancel flag. The index is read after the walk, because its links
 * are translated with the paths and ids collected there.
 */
#include "import/HTMLHelpImport.h"

#include "build/BookSections.h"
#include "documents/qbTextSectionScrap.h"
#include "formats/wxSimpleHtmlParser.h"
#include "foundation/TextDecoding.h"
#include "foundation/URLPaths.h"
#include "import/DocumentImport.h"
#include "import/ImportedSections.h"
#include "project/ebNavMap.h"
#include "project/qbHtmlHelpIndex.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "project/wxTableOfContents.h"
#include "richtextutils/MarkupNames.h"
#include "ui/wxProgressNotifier.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A contents entry takes about ten records; this many is far beyond any help project and keeps a
// hostile one within the memory an import may take.
constexpr size_t kMaxContentsTags = 1000000;
constexpr size_t kMaxContentsBytes = 16 * 1024 * 1024;

bool ReadBoundedBytes(const wxString& path, std::string& bytes, size_t maxBytes = kMaxHelpProjectFileBytes)
{
    wxFFileInputStream stream(path);
    return stream.IsOk() && ReadStreamBytes(stream, maxBytes, bytes);
}

// The project file's text: UTF-8 (with or without a byte-order mark) or UTF-16 as its mark says;
// bytes that are no UTF-8 are the Windows code page help projects were written in.
wxString DecodeProjectText(const std::string& bytes)
{
    const wxString charset = FindDeclaredCharset(bytes.data(), bytes.size());
    if (!charset.empty())
        return DecodeTextBytes(bytes.data(), bytes.size(), charset);
    // The conversion doubles as a test: FromUTF8 gives an empty string for invalid bytes, so an
    // empty result counts as UTF-8 only when the input was empty too.
    const wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!utf8.empty() || bytes.empty())
        return utf8;
    return DecodeTextBytes(bytes.data(), bytes.size(), "windows-1252");
}

wxArrayString SplitLines(const wxString& text)
{
    // With wxSplit's default escape character, a line ending in a backslash would be joined to the
    // next; the null character turns escaping off. Removing carriage returns makes CRLF files give
    // the same lines as LF files.
    wxArrayString lines = wxSplit(text, '\n', '\0');
    for (wxString& line : lines)
        line.Replace("\r", wxString());
    return lines;
}

// The first line of the section, or -1.
int FindSectionLine(const wxArrayString& lines, const wxString& section)
{
    const wxString header = "[" + section + "]";
    for (size_t i = 0; i < lines.size(); ++i) {
        wxString line = lines[i];
        line.Trim(true).Trim(false);
        if (line.IsSameAs(header, false))
            return int(i);
    }
    return -1;
}

// A name the help project gives (not an escaped reference) as a file inside the folder.
bool ResolveNameInFolder(const wxString& folder, const wxString& name, wxString& path, wxString* reason)
{
    wxString reference = name;
    // The percent sign is escaped first; done later, it would escape the percent signs the other
    // replacements bring in. A file named "a#1%.htm" is passed on as "a%231%25.htm", so its "#" is
    // not taken for the start of an anchor.
    reference.Replace("%", "%25");
    reference.Replace("#", "%23");
    reference.Replace("?", "%3F");
    return ResolveReferenceInFolder(folder, reference, path, reason);
}

wxString FirstFileWithExtension(const wxArrayString& files, const wxString& extension)
{
    for (wxString file : files) {
        file.Trim(true).Trim(false);
        if (wxFileName(file).GetExt().Lower() == extension)
            return file;
    }
    return wxString();
}

// The help project's own charset first, else what the contents file declares, else UTF-8.
wxString ContentsEncoding(const wxString& charset, const std::string& head)
{
    if (!charset.empty())
        return charset;
    const wxString declared = FindDeclaredCharset(head.data(), std::min<size_t>(head.size(), 1000));
    return declared.empty() ? wxString("utf-8") : declared;
}

struct ContentsEntry
{
    wxString label;
    wxString local;
};

// After an opening "LI": its object's parameters. The tag is left on the first tag that is none of
// them.
ContentsEntry ReadEntry(wxSimpleHtmlTag*& tag)
{
    ContentsEntry entry;
    // Stepping past the LI first means the tag moves on whatever follows, so the walk cannot stall
    // on an entry. The OBJECT is optional: parameters directly after the LI are read the same way.
    tag = tag->GetNext();
    wxSimpleHtmlTag::SkipTextTags(tag);
    if (tag && tag->NameIs("OBJECT") && tag->GetType() == wxSimpleHtmlTag_Open) {
        tag = tag->GetNext();
        wxSimpleHtmlTag::SkipTextTags(tag);
    }
    while (tag && tag->NameIs("PARAM") && tag->GetType() == wxSimpleHtmlTag_Open) {
        // Other parameters are passed over, and a repeated one overwrites the earlier value.
        const wxString name = tag->GetAttributeValue("NAME");
        if (name.IsSameAs("Local", false))
            entry.local = tag->GetAttributeValue("VALUE");
        else if (name.IsSameAs("Name", false))
            entry.label = tag->GetAttributeValue("VALUE");
        tag = tag->GetNext();
        wxSimpleHtmlTag::SkipTextTags(tag);
    }
    return entry;
}

tsDocument* ImportEntry(qbProject& project, const ContentsEntry& entry, int depth, tsDocument* parent,
                        tsDocument* previous, qbHelpContentsWalk& walk)
{
    wxString topic = entry.local;
    wxString anchor;
    // The anchor is split off first because the normalising below discards it.
    // "Topics\intro.htm#setup" gives the topic "Topics/intro.htm" and the anchor "setup"; forward
    // slashes match the form in which the alias topics are kept.
    if (topic.Contains("#")) {
        anchor = topic.AfterFirst('#');
        topic = topic.BeforeFirst('#');
    }
    NormaliseHHCLocal(topic);
    topic.Replace("\\", "/");
    if (walk.notifier && !walk.notifier->UpdateDetail(
                             wxString::Format(_("Processing %s..."), QuoteOutsideText(topic)), nullptr)) {
        // The flag, not the null result, is what ends the walk, since null also comes back for a
        // topic that merely failed.
        walk.cancelled = true;
        return nullptr;
    }

    if (walk.refusedTopics.count(topic) > 0)
        return nullptr;
    wxString fullPath;
    if (!topic.empty()) {
        const auto cached = walk.resolvedTopics.find(topic);
        if (cached != walk.resolvedTopics.end()) {
            fullPath = cached->second;
        } else {
            wxString reason;
            if (!ResolveNameInFolder(walk.folder, topic, fullPath, &reason)) {
                walk.refusedTopics.insert(topic);
                wxLogError("%s\n%s",
                           wxString::Format(_("Sorry, Quobe could not import %s."), QuoteOutsideText(topic)),
                           wxString::Format(_("The topic %s."), reason));
                return nullptr;
            }
            walk.resolvedTopics[topic] = fullPath;
        }
    }
    // The two alias arrays run in parallel, so the topic's position gives its id. The search
    // respects case and stops at the first match: a topic listed under several ids gets the first.
    const int alias = walk.aliasTopics.Index(topic, true);
    const wxString idString = alias == wxNOT_FOUND ? wxString() : walk.aliasIds[size_t(alias)];
    wxString title = entry.label;
    title.Replace("&amp;", "&");

    tsDocument* document = nullptr;
    const auto known = walk.importedIndex.find(fullPath);
    if (known == walk.importedIndex.end()) {
        qbTextSectionScrap* made = nullptr;
        wxString messages;
        if (fullPath.empty()) {
            // An entry without a topic is a heading of the contents: it becomes an empty section.
            wxRichTextBuffer empty;
            made = CreateImportedSection(nullptr, nullptr, empty, nullptr, title, parent, nullptr, true);
            if (made) {
                if (!idString.empty())
                    made->GetProperties().m_advancedProperties.SetProperty("Id", idString);
                made->UnloadContent();
            }
        } else {
            qbQuobeProjectData importData;
            qbImportedNotes notes;
            made = ImportHTMLDocument(fullPath, parent, importData, &notes, walk.context, nullptr, nullptr,
                                      false, messages, walk.folder, idString);
            // The label in the contents takes precedence over the title the page came in with; an
            // entry without a label leaves the page's own title.
            if (made && !title.empty() && made->GetTitle() != title)
                made->SetTitle(title);
        }
        if (!made) {
            wxString text = wxString::Format(_("Sorry, Quobe could not import %s."), fullPath);
            messages.Trim(true).Trim(false);
            if (!messages.empty())
                text << "\n" << messages;
            wxLogError("%s", text);
            walk.refusedTopics.insert(topic);
            return nullptr;
        }
        messages.Trim(true).Trim(false);
        if (!messages.empty())
            walk.messages << messages << "\n";
        // The size is taken before the path is added, so it is the position that path and id are
        // about to get. Both arrays must grow together, or the index would lead to another topic's
        // document.
        walk.importedIndex[fullPath] = walk.importedPaths.size();
        walk.importedPaths.Add(fullPath);
        walk.importedIds.Add(made->GetId());
        if (!walk.firstDocument)
            walk.firstDocument = made;
        document = made;
    } else {
        // A path imported before gives its existing document, so a second entry adds a navigation
        // item but no second section. If that document is gone or is no text section, the previous
        // entry's document is used.
        document = project.FindDocumentById(walk.importedIds[known->second]);
        if (!wxDynamicCast(document, qbTextSectionScrap))
            document = previous;
    }

    if (document && walk.navMap) {
        if (!anchor.empty())
            MakeXMLSafeName(anchor);
        // Navigation levels stop at 6: an entry nine lists deep is recorded at level 6, although
        // its section may sit deeper in the project tree.
        walk.navMap->AddItem(ebNavMapItem(std::min(depth, 6), entry.label,
                                          FormatDocumentLinkTarget(document->GetId(), anchor)));
    }
    return document;
}

// The target an index link leads to, or empty.
wxString IndexLinkTarget(qbProject& project, const tsDocumentList& sections, const qbHelpContentsWalk* walk,
                         const wxString& link)
{
    wxString url = link;
    url.Replace("%20", " ");
    wxString file = url.BeforeFirst('#');
    wxString anchor = url.Contains("#") ? url.AfterFirst('#') : wxString();
    if (!anchor.empty())
        MakeXMLSafeName(anchor);
    NormaliseHHCLocal(file);
    file.Replace("\\", "/");
    wxString fullPath;
    // Paths from the walk are tried first, as they tell apart files of the same name in different
    // folders. The document is looked up again because a recorded id alone does not prove that it
    // is still in the project.
    if (walk && !file.empty() && ResolveNameInFolder(walk->folder, file, fullPath, nullptr)) {
        const auto known = walk->importedIndex.find(fullPath);
        if (known != walk->importedIndex.end() && project.FindDocumentById(walk->importedIds[known->second]))
            return FormatDocumentLinkTarget(walk->importedIds[known->second], anchor);
    }
    const wxString name = url.BeforeFirst('#');
    // Without a match from the walk, or without a walk at all, the link's file part must equal a
    // section's stored file name exactly, case and any folder part included.
    for (tsDocument* document : sections) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        if (section && !name.empty() && section->GetProperties().m_fileName == name)
            return FormatDocumentLinkTarget(section->GetId(), anchor);
    }
    return wxString();
}

} // namespace

bool ImportHHKIndex(qbProject& project, const wxString& indexPath, const wxString& encoding,
                    const wxString& fallbackEncoding, qbHtmlHelpIndex& index, const qbHelpContentsWalk* walk)
{
    if (!wxFileName::FileExists(indexPath))
        return false;
    // The index is emptied only once the file is known to exist, so a missing file leaves the old
    // keywords in place.
    index.Clear();
    wxString chosen = encoding;
    if (chosen.empty()) {
        std::string head;
        wxFFileInputStream stream(indexPath);
        if (stream.IsOk()) {
            head.resize(1000);
            stream.Read(&head[0], head.size());
            head.resize(stream.LastRead());
        }
        chosen = FindDeclaredCharset(head.data(), head.size());
    }
    if (chosen.empty())
        chosen = fallbackEncoding;
    if (chosen.empty())
        chosen = "utf-8";
    bool loaded = false;
    {
        // Failed attempts are expected here, so logging is silenced for this block only. After the
        // chosen encoding the list is tried in order until one loads, which makes four attempts at
        // most.
        wxLogNull quiet;
        loaded = index.LoadHHK(indexPath, chosen);
        for (const char* other : {"utf-8", "cp1250", "ISO-8859-1"}) {
            if (loaded)
                break;
            loaded = index.LoadHHK(indexPath, other);
        }
    }
    if (!loaded)
        return false;

    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths);
    for (size_t i = 0; i < index.GetCount(); ++i) {
        wxArrayString& targets = index.GetKeyword(i).GetTargets();
        for (wxString& target : targets) {
            const wxString translated = IndexLinkTarget(project, sections, walk, target);
            if (!translated.empty())
                target = translated;
        }
    }
    return true;
}

// The value is whatever follows the first equals sign, so further ones stay in it, and the first
// matching key wins: "Contents file = toc\main.hhc" gives "toc\main.hhc". On false the caller's
// string is untouched; on true it may still be empty.
bool GetHHPOption(const wxArrayString& lines, const wxString& section, const wxString& key, wxString& value)
{
    const int start = FindSectionLine(lines, section);
    if (start < 0)
        return false;
    for (size_t i = size_t(start) + 1; i < lines.size() && !lines[i].StartsWith("["); ++i) {
        const int equals = lines[i].Find('=');
        if (equals == wxNOT_FOUND)
            continue;
        wxString name = lines[i].Left(size_t(equals));
        name.Trim(true).Trim(false);
        if (name.IsSameAs(key, false)) {
            value = lines[i].Mid(size_t(equals) + 1);
            value.Trim(true).Trim(false);
            return true;
        }
    }
    return false;
}

// Lines are appended to what the array already holds. True means that the header exists, even with
// nothing below it, which is why ReadHHPAliases also tests for an empty list.
bool GetHHPSection(const wxArrayString& lines, const wxString& section, wxArrayString& sectionLines)
{
    const int start = FindSectionLine(lines, section);
    if (start < 0)
        return false;
    for (size_t i = size_t(start) + 1; i < lines.size() && !lines[i].StartsWith("["); ++i)
        if (!lines[i].empty())
            sectionLines.Add(lines[i]);
    return true;
}

void NormaliseHHCLocal(wxString& path)
{
    // The order matters, because the slash only becomes the first character once the prefix is
    // gone. "help.chm::/Topics/my%20page.htm#top" loses the anchor, then everything up to the last
    // colon, then the slash, and ends as "Topics/my page.htm".
    if (path.Contains("#"))
        path = path.BeforeLast('#');
    if (path.Contains(":"))
        path = path.AfterLast(':');
    if (path.StartsWith("/"))
        path.erase(0, 1);
    path.Replace("%20", " ");
    path.Replace("%2D", "-");
    path.Replace("%2E", ".");
    path.Replace("%5F", "_");
    // The escaped percent sign is decoded after the other percent escapes, so that its result is
    // not read as the start of another one: "a%2520b" becomes "a%20b" and not "a b".
    path.Replace("%25", "%");
    path.Replace("&amp;", "&");
}

void ReadHHPAliases(const wxArrayString& lines, const wxString& folder, wxArrayString& ids,
                    wxArrayString& topics)
{
    wxArrayString aliasLines;
    if (!GetHHPSection(lines, "ALIAS", aliasLines) || aliasLines.empty())
        return;
    // Only the first line is examined for an include, and when it is one, the file's lines replace
    // the whole section. The name is what stands between the double quotes, so #include "alias.h"
    // gives alias.h.
    if (aliasLines[0].Contains("#include")) {
        const wxString rest = aliasLines[0].Trim(false).AfterFirst(' ');
        const wxString name = rest.AfterFirst('"').BeforeFirst('"');
        aliasLines.Clear();
        wxString path;
        std::string bytes;
        // An include file outside the folder, or too large for one, gives no ids.
        if (name.empty() || !ResolveNameInFolder(folder, name, path, nullptr) ||
            !wxFileName::FileExists(path) || !ReadBoundedBytes(path, bytes))
            return;
        aliasLines = SplitLines(DecodeProjectText(bytes));
    }
    for (wxString line : aliasLines) {
        line.Trim(true).Trim(false);
        const int equals = line.Find('=');
        if (equals == wxNOT_FOUND)
            continue;
        wxString key = line.Left(size_t(equals));
        wxString value = line.Mid(size_t(equals) + 1);
        // An alias stands for a whole topic here, so the anchor is cut off, and backslashes are
        // turned to match the topics ImportEntry looks up. "101 = Topics\intro.htm#top" gives the
        // id "ID_101" for "Topics/intro.htm".
        if (value.Contains("#"))
            value = value.BeforeFirst('#');
        key.Trim(true).Trim(false);
        value.Trim(true).Trim(false);
        value.Replace("\\", "/");
        if (key.empty() || value.empty())
            continue;
        // An XML id may not begin with a digit, so such a key gets a prefix.
        if (wxIsdigit(key[0]))
            key = "ID_" + key;
        ids.Add(key);
        topics.Add(value);
    }
}

wxSimpleHtmlTag* ImportHHCContents(qbProject& project, wxSimpleHtmlTag* tag, int depth, tsDocument* parent,
                                   qbHelpContentsWalk& walk)
{
    // One level per open list, kept here rather than on the call stack: a hostile contents file
    // may nest its lists to any depth.
    struct Level
    {
        tsDocument* parent;
        tsDocument* last;
    };
    // The first level stands for the list whose opening tag the caller has already passed; its
    // closing tag later pops this level.
    std::vector<Level> levels{{parent, nullptr}};
    while (tag && !walk.cancelled) {
        wxSimpleHtmlTag::SkipTextTags(tag);
        if (!tag)
            break;
        // With a starting depth of 1, entries of the outer list are at 1 + 1 - 1 = 1 and those of
        // a list inside it at 2.
        const int level = depth + int(levels.size()) - 1;
        if (tag->NameIs("UL")) {
            if (tag->GetType() == wxSimpleHtmlTag_Close) {
                tag = tag->GetNext();
                // Closing the caller's own list empties the stack and ends the walk, with the tag
                // already moved past the closing one.
                levels.pop_back();
                if (levels.empty())
                    return tag;
            } else if (tag->GetType() == wxSimpleHtmlTag_Open) {
                // This reference must not be used after the push below, which may move the
                // vector's elements. At level 1000 a further list takes the same parent as the
                // list around it, so the project tree stops growing deeper.
                const Level& current = levels.back();
                // Deeper than any book, entries stay at the deepest level instead of nesting on.
                tsDocument* under =
                    (current.last && level < kMaxHelpContentsDepth) ? current.last : current.parent;
                levels.push_back({under, nullptr});
                tag = tag->GetNext();
            } else {
                tag = tag->GetNext();
            }
            continue;
        }
        if (tag->NameIs("LI") && tag->GetType() == wxSimpleHtmlTag_Open) {
            const ContentsEntry entry = ReadEntry(tag);
            Level& current = levels.back();
            // An entry that gives no document leaves the last one alone, so a list that follows it
            // hangs under an earlier entry of this level, or under the level's parent when there
            // is none.
            if (tsDocument* document = ImportEntry(project, entry, level, current.parent, current.last, walk))
                current.last = document;
            continue;
        }
        // Tags without meaning for the nesting, such as closing LI and OBJECT tags, are passed
        // over.
        tag = tag->GetNext();
    }
    return nullptr;
}

bool ImportHTMLHelpProject(qbProject& project, const wxString& path, qbLinkResolutionContext& context,
                           wxProgressNotifier* notifier, wxString& messages, bool* cancelled,
                           tsDocument** firstDocument)
{
    if (cancelled)
        *cancelled = false;
    tsDocument* content = FindContentFolder(project);
    std::string bytes;
    if (!content || !ReadBoundedBytes(path, bytes)) {
        if (content && wxFileName::FileExists(path))
            messages << _("Sorry, the help project file is larger than any help project.") << "\n";
        return false;
    }
    const wxFileName fileName(path);
    const wxString folder = fileName.GetPath();
    const wxArrayString lines = SplitLines(DecodeProjectText(bytes));

    wxString charset, contentsName, indexName;
    GetHHPOption(lines, "OPTIONS", "Charset", charset);
    GetHHPOption(lines, "OPTIONS", "Contents file", contentsName);
    GetHHPOption(lines, "OPTIONS", "Index file", indexName);
    wxArrayString files;
    if (!GetHHPSection(lines, "FILES", files)) {
        messages << _("Sorry, could not find the [FILES] section.") << "\n";
        return false;
    }
    // The contents file is sought in three places: the option, the first such name in the file
    // list, then the project's own name, so that "guide.hhp" leads to "guide.hhc".
    if (contentsName.empty())
        contentsName = FirstFileWithExtension(files, "hhc");
    if (contentsName.empty())
        contentsName = fileName.GetName() + ".hhc";
    contentsName.Replace("\\", "/");

    wxString contentsPath, reason;
    if (!ResolveNameInFolder(folder, contentsName, contentsPath, &reason)) {
        messages << wxString::Format(_("Sorry, the HHC file %s %s."), QuoteOutsideText(contentsName), reason)
                 << "\n";
        return false;
    }
    if (!wxFileName::FileExists(contentsPath)) {
        messages << _("Sorry, could not find the HHC file.") << "\n";
        return false;
    }

    qbHelpContentsWalk walk;
    walk.folder = folder;
    walk.context = &context;
    walk.notifier = notifier;
    // The aliases have to be read before the walk, which gives sections their ids while importing
    // them.
    ReadHHPAliases(lines, folder, walk.aliasIds, walk.aliasTopics);

    std::string contentsBytes;
    wxSimpleHtmlParser parser;
    parser.SetMaxTags(kMaxContentsTags);
    const bool readable = ReadBoundedBytes(contentsPath, contentsBytes, kMaxContentsBytes);
    if (readable) {
        const wxString encoding = ContentsEncoding(charset, contentsBytes);
        parser.ParseString(DecodeTextBytes(contentsBytes.data(), contentsBytes.size(), encoding));
    }
    // Swapping with an empty string releases the raw bytes now, where clear() could keep the
    // memory reserved throughout the walk.
    std::string().swap(contentsBytes);
    // A truncated tag list is refused as a whole, so contents over the tag limit do not come in
    // partly. The navigation map is emptied only after this test, so a refusal leaves it as it
    // was.
    if (!readable || parser.IsTruncated() || !parser.GetTopLevelTag()) {
        messages << _("Sorry, could not load the HHC file. Try adding a Charset option to the HHP file.")
                 << "\n";
        return false;
    }

    wxTablesOfContent& tables = project.GetProjectData().m_tablesOfContents;
    if (tables.GetCount() == 0)
        tables.Add(wxTableOfContents());
    // The walk keeps a pointer into the first table, which must therefore stay in place until the
    // walk ends. Emptying the map makes a new import replace the earlier navigation items.
    ebNavMap& navMap = tables.GetItem(0).GetNavMap();
    navMap.m_items.Clear();
    walk.navMap = &navMap;

    context.SetCollecting(true);
    context.SetName(wxString());
    // The walk starts at the first opening UL found here, and is given the tag after it because
    // ImportHHCContents counts that list as already open. Contents without a list bring in no
    // sections but are not refused.
    wxSimpleHtmlTag* first = parser.GetTopLevelTag()->GetFirstChild();
    while (first && !(first->NameIs("UL") && first->GetType() == wxSimpleHtmlTag_Open))
        first = first->GetNext();
    if (first && first->GetNext())
        ImportHHCContents(project, first->GetNext(), 1, content, walk);
    // This is set after a cancel too, since the navigation map was emptied and sections may have
    // been added.
    project.SetModified(true);

    if (!walk.cancelled) {
        if (indexName.empty())
            indexName = FirstFileWithExtension(files, "hhk");
        if (indexName.empty())
            indexName = fileName.GetName() + ".hhk";
        indexName.Replace("\\", "/");
        wxString indexPath;
        // The index is optional: a file that does not exist is skipped silently, and a name
        // refused by the folder check only adds a message. Neither makes the import fail.
        if (ResolveNameInFolder(folder, indexName, indexPath, &reason)) {
            if (wxFileName::FileExists(indexPath))
                ImportHHKIndex(project, indexPath, charset, wxString(),
                               project.GetProjectData().m_htmlHelpSettings.m_keywordIndex, &walk);
        } else {
            walk.messages << wxString::Format(_("The index file %s was left out: it %s."),
                                              QuoteOutsideText(indexName), reason)
                          << "\n";
        }
    }

    // Messages and the first document are handed over before the cancel test, so the caller gets
    // them for a stopped import as well.
    messages << walk.messages;
    if (firstDocument)
        *firstDocument = walk.firstDocument;
    if (walk.cancelled) {
        if (cancelled)
            *cancelled = true;
        return false;
    }
    return true;
}
