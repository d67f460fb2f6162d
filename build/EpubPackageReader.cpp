/*
 * Loads an Epub's package document and its tables of contents into the generator's model.
 * ReadPackageDocument parses the XML and passes the root to ReadPackageRoot, which works in a
 * fixed order: Dublin Core elements come before the meta elements that refine them, the spine
 * before the manifest, and the guide last, because it looks up files already listed. The NCX and
 * navigation readers are entered separately; they walk their trees recursively and append entries
 * in document order, with the nesting depth as the level. Both rebase link targets onto the
 * package folder through MakeNavTargetRelative.
 */
#include "build/EpubBookReader.h"

#include "foundation/PathUtils.h"
#include "foundation/URLPaths.h"
#include "formats/SafeXmlDocument.h"
#include "project/ebBasicInfo.h"

#include <wx/filename.h>
#include <wx/wfstream.h>

#include <utility>
#include <vector>

namespace {

wxString Trimmed(wxString text)
{
    text.Trim(true).Trim(false);
    return text;
}

// A package href as a path relative to the package folder: URL form undone, "&amp;" read as "&".
wxString PackageHref(const wxString& href)
{
    wxString path = URLToFilename(href);
    path.Replace("&amp;", "&");
    return path;
}

wxString RemoveExtension(const wxString& name)
{
    wxString result = name;
    RemoveFileExtension(result);
    return result;
}

// Every instance of the element replaced by one per element of that name in the metadata: its
// attributes and its trimmed text as "Value".
void ReadMetaDataElement(const SafeXmlNode& metadata, const wxString& name, ebMetaDataElement& element)
{
    element.m_instances.Clear();
    for (const SafeXmlNode* node : metadata.FindChildren(name)) {
        EpProperties instance;
        instance.SetValue("Value", Trimmed(node->GetContent()));
        // The "id" attribute has to be among these, since ReadMetaElement finds the instance to
        // refine by it.
        for (const auto& attribute : node->GetAttributes())
            instance.SetValue(attribute.first, attribute.second);
        element.m_instances.Add(instance);
        // Set only when the package has such an element; with none, the flag keeps the value it
        // had.
        element.m_enabled = true;
    }
}

// The model's name for an Epub 3 refinement property: the two that Epub 2 wrote as attributes keep
// their "opf:" form, so that a book read from either version means the same.
wxString RefinementAttributeName(const wxString& elementName, const wxString& property)
{
    // For example "role" on "dc:creator" is stored as "opf:role", while "role" on "dc:publisher"
    // keeps its plain name.
    if ((elementName == "dc:creator" || elementName == "dc:contributor") &&
        (property == "role" || property == "file-as"))
        return "opf:" + property;
    return property;
}

// Handles one meta element in either style: Epub 3 gives a "property" with the value as text, Epub
// 2 a "name" with the value in "content". The branches exclude each other and refinements are
// tested first, so a property that refines one element is not taken for a setting of the whole
// book. Unknown names and properties are ignored.
void ReadMetaElement(const SafeXmlNode& meta, const ebMetaDataElementPtrArray& searchList, ebEpubOptions& options)
{
    const wxString name = meta.GetAttribute("name");
    wxString refines = meta.GetAttribute("refines");
    const wxString content = meta.GetAttribute("content");
    const wxString property = meta.GetAttribute("property");
    const wxString text = meta.GetContent();

    if (!refines.empty() && !property.empty()) {
        // "#creator1" becomes "creator1", the form in which the "id" attribute was stored.
        if (refines.Contains("#"))
            refines = refines.AfterFirst('#');
        wxString elementName;
        EpProperties* instance = searchList.FindInstance("id", refines, &elementName);
        if (instance)
            instance->SetValue(RefinementAttributeName(elementName, property), text);
    } else if (property == "rendition:layout") {
        if (text == "pre-paginated")
            options.m_fixedLayout = true;
    } else if (property == "rendition:orientation") {
        // A value other than these three leaves the option as it was, unlike the
        // "orientation-lock" form below, where anything unknown means "(none)".
        if (text == "portrait")
            options.m_orientationLock = "Portrait";
        else if (text == "landscape")
            options.m_orientationLock = "Landscape";
        else if (text == "auto")
            options.m_orientationLock = "(none)";
    } else if (property == "rendition:spread") {
        // Pairs the package's spelling with the model's, so that "auto" becomes "Default". An
        // unlisted value changes nothing.
        static const std::pair<const char*, const char*> kSpreads[] = {
            {"both", "Both"}, {"landscape", "Landscape"}, {"portrait", "Portrait"}, {"auto", "Default"}, {"none", "None"}};
        for (const auto& spread : kSpreads)
            if (text == spread.first)
                options.m_synthesizeSpreads = spread.second;
    } else if (property == "ibooks:binding") {
        options.m_showBinding = text == "true";
    } else if (name == "fixed-layout") {
        options.m_fixedLayout = content == "true";
    } else if (name == "book-type") {
        options.m_bookType = content;
    } else if (name == "orientation-lock") {
        options.m_orientationLock = content == "portrait" ? "Portrait" : content == "landscape" ? "Landscape" : "(none)";
    } else if (name == "original-resolution") {
        // "1024x768" gives the width "1024" and the height "768". Without an "x" the whole text
        // becomes the width and the height is empty.
        options.m_fixedWidth = Trimmed(content.BeforeFirst('x'));
        options.m_fixedHeight = Trimmed(content.AfterFirst('x'));
    }
}

// Fills the generator from a parsed package and sets coverImage to a path relative to the package
// folder, or leaves it empty when no cover is found. Sections the package lacks are skipped. The
// file list is rebuilt from nothing, but a layout option that no meta element mentions keeps its
// earlier value.
bool ReadPackageRoot(const SafeXmlNode& root, ebEpubGenerator& generator, wxString& coverImage)
{
    ebBasicInfo& info = generator.m_basicInfo;
    ebEpubOptions& options = generator.m_options;
    options.m_epubVersion = root.GetAttribute("version");

    wxString coverId;
    const SafeXmlNode* metadata = root.FindChild("metadata");
    if (metadata) {
        struct ElementRead
        {
            const char* name;
            ebMetaDataElement* element;
            void (*init)(ebMetaDataElement&, bool);
        };
        // Each row gives the name in the package, the model field it fills and an optional step to
        // run on that field afterwards. A row here is enough to have an element both read and open
        // to refinement.
        const ElementRead elements[] = {
            {"dc:title", &info.m_title, nullptr},
            {"dc:creator", &info.m_author, InitCreatorElement},
            {"dc:publisher", &info.m_publisher, nullptr},
            {"dc:contributor", &info.m_contributors, InitContributorElement},
            {"dc:date", &info.m_date, InitDateElement},
            {"dc:subject", &info.m_subject, nullptr},
            {"dc:description", &info.m_description, nullptr},
            {"dc:rights", &info.m_rights, nullptr},
            {"dc:identifier", &info.m_identifier, InitIdentifierElement},
            {"dc:language", &info.m_language, InitLanguageElement},
            {"dc:coverage", &info.m_coverage, nullptr},
            {"dc:type", &info.m_type, nullptr},
            {"dc:format", &info.m_format, nullptr},
            {"dc:source", &info.m_source, nullptr},
            {"dc:relation", &info.m_relation, nullptr},
        };
        ebMetaDataElementPtrArray searchList;
        for (const ElementRead& read : elements) {
            ReadMetaDataElement(*metadata, read.name, *read.element);
            // Runs once the instances are in place, and before any meta element is applied to
            // them.
            if (read.init)
                read.init(*read.element, true);
            searchList.push_back(read.element);
        }
        // Needs the complete searchList, because a refinement may point at any of the elements
        // read above.
        for (const SafeXmlNode* meta : metadata->FindChildren("meta"))
            ReadMetaElement(*meta, searchList, options);
        // The first such meta wins. Its content is a manifest id and not a path, so it can only be
        // resolved after the manifest has been read.
        for (const SafeXmlNode* meta : metadata->FindChildren("meta"))
            if (meta->GetAttribute("name") == "cover") {
                coverId = meta->GetAttribute("content");
                break;
            }
    }

    ebHtmlFileArray& files = generator.m_fileLocations.m_htmlFiles;
    files.Clear();

    // The spine makes the records first, so that the list follows the reading order.
    std::vector<std::pair<wxString, size_t>> spineIds;
    if (const SafeXmlNode* spine = root.FindChild("spine"))
        for (const SafeXmlNode* itemref : spine->FindChildren("itemref")) {
            ebHtmlFile file;
            file.m_spineProperties = itemref->GetAttribute("properties");
            // The index stays right while the manifest is read, since that step only appends
            // records; removals wait until it is done.
            spineIds.emplace_back(itemref->GetAttribute("idref"), files.GetCount());
            files.Add(file);
        }

    std::vector<std::pair<wxString, wxString>> manifestItems;
    if (const SafeXmlNode* manifest = root.FindChild("manifest"))
        for (const SafeXmlNode* item : manifest->FindChildren("item")) {
            const wxString href = PackageHref(item->GetAttribute("href"));
            const wxString id = item->GetAttribute("id");
            // An item lacking either value can't be matched or named. A spine record waiting for
            // it stays without a file name and is removed below.
            if (href.empty() || id.empty())
                continue;
            manifestItems.emplace_back(href, id);
            ebHtmlFile* record = nullptr;
            // The first spine entry with this id gets the file. If the spine lists an id twice,
            // the second record never receives a file name and is removed below.
            for (const auto& spineId : spineIds)
                if (spineId.first == id) {
                    record = &files[spineId.second];
                    break;
                }
            const bool inSpine = record != nullptr;
            if (!record) {
                // Files outside the spine, such as style sheets and images, follow all the spine
                // records in manifest order.
                files.Add(ebHtmlFile());
                record = &files.Last();
            }
            record->m_filename = href;
            // A provisional title: the id "chapter1.html" gives "chapter1". A guide reference to
            // the file replaces it further down.
            record->m_title = RemoveExtension(id);
            record->m_properties = item->GetAttribute("properties");
            record->m_includeInSpine = inSpine;
        }

    // Going backwards keeps the indexes still to be visited valid after a removal. The indexes in
    // spineIds may no longer match from here on.
    for (size_t i = files.GetCount(); i-- > 0;)
        if (files[i].m_filename.empty())
            files.RemoveAt(i);

    coverImage.clear();
    // Once the metadata names a cover id, file names are not searched, even if no manifest item
    // has that id. Without one, the first path containing "cover" in any letter case counts, such
    // as "images/Cover.jpg".
    if (!coverId.empty()) {
        for (const auto& item : manifestItems)
            if (item.second == coverId) {
                coverImage = item.first;
                break;
            }
    } else {
        for (const auto& item : manifestItems)
            if (item.first.Lower().Contains("cover")) {
                coverImage = item.first;
                break;
            }
    }
    // The Epub 3 marking on a manifest item overrides whatever the two searches above found.
    for (size_t i = 0; i < files.GetCount(); ++i)
        if (files[i].m_properties == "cover-image") {
            coverImage = files[i].m_filename;
            break;
        }
    if (!coverImage.empty())
        options.m_generateCoverPage = true;

    if (const SafeXmlNode* guide = root.FindChild("guide"))
        for (const SafeXmlNode* reference : guide->FindChildren("reference")) {
            wxString href = PackageHref(reference->GetAttribute("href"));
            // A reference may point inside a file, as in "text/ch1.xhtml#start", so the fragment
            // is dropped before the lookup by file name.
            if (href.Contains("#"))
                href = href.BeforeLast('#');
            // The index counts in m_htmlFiles, the same array that files refers to. A negative one
            // means that the target is not listed, and the reference is ignored.
            const int index = generator.m_fileLocations.FindHtmlFileByTarget(href, options);
            if (index < 0)
                continue;
            ebHtmlFile& file = files[size_t(index)];
            file.m_guideType = reference->GetAttribute("type");
            file.m_title = reference->GetAttribute("title");
            file.m_showInToc = true;
        }
    return true;
}

// A label as the NCX writer escapes it: "\n", "\r" and "\t" written as two characters.
wxString DecodeLabelEscapes(const wxString& text)
{
    wxString result;
    result.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        // A backslash at the very end, or before any other character, is copied unchanged.
        if (c == '\\' && i + 1 < text.length()) {
            const wxUniChar next = text[i + 1];
            if (next == 'n' || next == 'r' || next == 't') {
                result += next == 'n' ? '\n' : next == 'r' ? '\r' : '\t';
                // Without this step the letter of the escape would be copied as well.
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

wxString FolderOf(const wxString& path)
{
    return wxFileName(path).GetPath();
}

} // namespace

// The generator is not touched until the XML has loaded, so a failure leaves it as it was, with
// coverImage empty. The error pointer may be null.
bool ReadPackageDocument(wxInputStream& stream, ebEpubGenerator& generator, wxString& coverImage, wxString* error)
{
    coverImage.clear();
    SafeXmlDocument document;
    if (!document.Load(stream, _("the package document")) || !document.GetRoot()) {
        if (error)
            *error = document.GetError();
        return false;
    }
    return ReadPackageRoot(*document.GetRoot(), generator, coverImage);
}

// Keeps the same rules as the stream form and differs only in where the XML comes from.
bool ReadPackageDocument(const wxString& path, ebEpubGenerator& generator, wxString& coverImage, wxString* error)
{
    coverImage.clear();
    SafeXmlDocument document;
    if (!document.LoadFile(path) || !document.GetRoot()) {
        if (error)
            *error = document.GetError();
        return false;
    }
    return ReadPackageRoot(*document.GetRoot(), generator, coverImage);
}

// Turns a link written relative to its own file into one relative to the package folder. With
// linkFolder "/b/OEBPS/nav" and opfFolder "/b/OEBPS", "../text/ch1.xhtml#s2" becomes
// "text/ch1.xhtml#s2".
wxString MakeNavTargetRelative(const wxString& target, const wxString& linkFolder, const wxString& opfFolder)
{
    wxString path = target;
    wxString fragment;
    if (target.Contains("#")) {
        fragment = target.AfterLast('#');
        path = target.BeforeLast('#');
    }
    wxString relative;
    // A target that is only a fragment, such as "#s2", has no path to rebase and comes back as
    // "#s2".
    if (!path.empty()) {
        // Only the dots are resolved: a name from a book never gets its "~" or "$VARIABLE" expanded.
        wxFileName name(linkFolder + "/" + path);
        name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        name.MakeRelativeTo(opfFolder);
        relative = name.GetFullPath(wxPATH_UNIX);
        relative.Replace("\\", "/");
    }
    if (!fragment.empty())
        relative << "#" << fragment;
    return relative;
}

// Adds the entry before those of its children, so the flat map keeps reading order. A point
// without a content element adds nothing, but its children are still read one level deeper.
bool ReadNCXNavPoint(const wxString& ncxPath, const wxString& opfPath, const SafeXmlNode& node, ebNavMap& navMap,
                     int level)
{
    if (const SafeXmlNode* content = node.FindChild("content")) {
        const wxString source =
            MakeNavTargetRelative(content->GetAttribute("src"), FolderOf(ncxPath), FolderOf(opfPath));
        wxString label;
        if (const SafeXmlNode* navLabel = node.FindChild("navLabel"))
            if (const SafeXmlNode* text = navLabel->FindChild("text"))
                label = DecodeLabelEscapes(text->GetContent());
        // Titles are kept on one line, so both real line breaks and those decoded from escapes
        // become blanks.
        label.Replace("\n", " ");
        navMap.AddItem(ebNavMapItem(level, Trimmed(label), source));
    }
    for (const SafeXmlNode* child : node.FindChildren("navPoint"))
        ReadNCXNavPoint(ncxPath, opfPath, *child, navMap, level + 1);
    return true;
}

// An NCX that can't be loaded, or has no navMap, is not treated as an error: the result is still
// true and the map stays as it was.
bool ReadNCXFile(const wxString& ncxPath, const wxString& opfPath, ebNavMap& navMap)
{
    SafeXmlDocument document;
    if (!document.LoadFile(ncxPath) || !document.GetRoot())
        return true;
    // The navMap element itself is passed as level 0. Having no content of its own it adds no
    // entry, so the top navPoints get level 1.
    if (const SafeXmlNode* map = document.GetRoot()->FindChild("navMap"))
        ReadNCXNavPoint(ncxPath, opfPath, *map, navMap, 0);
    return true;
}

// Walks all elements below the node, so lists inside wrapper elements are found too. Only "ol" and
// "ul" raise the level, which is passed by value and so falls back by itself on return: a link in
// the outer list gets level 1, one in a list nested in it level 2.
bool ReadNavList(const wxString& navPath, const wxString& opfPath, const SafeXmlNode& node, int level,
                 ebNavMap& navMap)
{
    const wxString& name = node.GetName();
    if (name == "ol" || name == "ul")
        ++level;
    if (name == "li") {
        if (const SafeXmlNode* link = node.FindChild("a")) {
            wxString target = link->GetAttribute("href");
            // Web links stay as written; rebasing would turn them into file paths.
            if (!target.Contains("http://") && !target.Contains("https://"))
                target = MakeNavTargetRelative(target, FolderOf(navPath), FolderOf(opfPath));
            navMap.AddItem(ebNavMapItem(level, Trimmed(link->GetContent()), target, link->GetAttribute("id")));
        } else {
            // An item without a direct link may still head a nested list, as in <li><span>Part
            // I</span><ol>. The last element before that list supplies the title, and the entry
            // gets an empty target.
            const SafeXmlNode* child = node.GetFirstChild();
            while (child && child->IsText())
                child = child->GetNext();
            const SafeXmlNode* heading = nullptr;
            for (; child && child->GetName() != "ol" && child->GetName() != "ul"; child = child->GetNext())
                if (child->IsElement())
                    heading = child;
            if (heading) {
                const wxString title = Trimmed(heading->GetContent());
                if (!title.empty())
                    navMap.AddItem(ebNavMapItem(level, title, wxString()));
            }
        }
    }
    for (const SafeXmlNode* child = node.GetFirstChild(); child; child = child->GetNext())
        if (child->IsElement())
            ReadNavList(navPath, opfPath, *child, level, navMap);
    return true;
}

bool ReadNavElement(const wxString& navPath, const wxString& opfPath, const SafeXmlNode& navNode, ebNavMap& navMap)
{
    navMap.m_id = navNode.GetAttribute("id");
    navMap.m_type = navNode.GetAttribute("epub:type");
    // The search goes by rank and not by position: a direct h1 child wins over an h2 that stands
    // before it.
    for (const char* heading : {"h1", "h2", "h3", "h4", "h5"})
        if (const SafeXmlNode* node = navNode.FindChild(heading)) {
            navMap.m_title = Trimmed(node->GetContent());
            break;
        }
    return ReadNavList(navPath, opfPath, navNode, 0, navMap);
}

// Collects one map for each nav element, in document order. It does not look for further nav
// elements inside one, since ReadNavList already takes in all lists below it.
bool ReadNavigationDocument(const wxString& navPath, const wxString& opfPath, const SafeXmlNode& node,
                            ebNavMapArray& navMaps)
{
    if (node.GetName() == "nav") {
        ebNavMap map;
        ReadNavElement(navPath, opfPath, node, map);
        navMaps.Add(map);
        return true;
    }
    for (const SafeXmlNode* child = node.GetFirstChild(); child; child = child->GetNext())
        if (child->IsElement())
            ReadNavigationDocument(navPath, opfPath, *child, navMaps);
    return true;
}
