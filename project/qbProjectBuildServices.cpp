// What builds ask of the project: configurations, book file paths, build messages, text
// preparation and document queries.

#include "framework/tsFolderDocument.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/ProjectBuildServices.h"
#include "project/qbProject.h"
#include "project/cdCoverDesign.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "ui/wxStringTable.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/filename.h>

#include <algorithm>
#include <vector>

namespace {

// The class is looked up by its registered name at run time, so documents of derived classes match
// too. A name that no class carries gives false. The document must not be null.
bool IsOfClassNamed(const tsDocument* document, const wxString& className)
{
    const wxClassInfo* info = wxClassInfo::FindClass(className);
    return info && document->IsKindOf(info);
}

// Compares the name of the document's own class, so a document of a derived class does not match,
// unlike in IsOfClassNamed.
bool IsOfExactClassNamed(const tsDocument* document, const char* className)
{
    const wxClassInfo* info = document->GetClassInfo();
    return info && wxString(info->GetClassName()) == className;
}

// A null folder counts as one without children, so callers can pass a folder the project does not
// have.
bool HasChildren(const tsDocument* folder)
{
    return folder && !folder->GetChildren().empty();
}

// Ends a file name, without touching the folders, with "." and the extension.
wxString WithExtension(const wxString& path, const wxString& extension)
{
    // Both kinds of slash are looked for, so a dot in a folder name is never taken for the start
    // of an extension. A path without a slash is all name.
    const size_t separator = path.find_last_of("/\\");
    const size_t nameStart = separator == wxString::npos ? 0 : separator + 1;
    wxString folder = path.substr(0, nameStart);
    wxString name = path.substr(nameStart);

    // The last extension goes first, then what is left is looked at once more. With "epub",
    // "Book.epub.txt" becomes "Book.epub", then "Book", and ends as "Book.epub". "My.Novel.txt"
    // becomes "My.Novel", whose second part is no "epub", so its dots are dropped and the result
    // is "MyNovel.epub".
    size_t dot = name.rfind('.');
    if (dot != wxString::npos)
        name.erase(dot);
    dot = name.rfind('.');
    if (dot != wxString::npos) {
        // A name such as My.Novel would lose its second part as if it were an extension.
        if (name.substr(dot + 1).Lower() != extension)
            name.Replace(".", "");
        else
            name.erase(dot);
    }
    return folder + name + "." + extension;
}

// Far beyond any real title, style or metadata text.
const size_t kMaxExpandedLength = 1024 * 1024;

} // namespace

// The base class sets up its part first. The steps after it add only what a new project must not
// be without: a configuration to build with and the bibliography's template and database.
void qbProject::OnNewProject()
{
    tsRichTextProject::OnNewProject();
    EnsureInitialConfigurations();
    // Citations have somewhere to keep their entries and a way to be listed from the start.
    m_data.m_bibInfo.EnsureDefaultFormattingTemplate();
    m_data.m_bibInfo.EnsureInternalDatabase();
}

// Replaces the project's data with a copy of the record, then fills in the lists that the copy
// left empty. The order matters: the checks for empty lists say something only once Copy has run.
bool qbProject::ApplyNewProjectData(const qbQuobeProjectData& source, bool)
{
    // Defaults come before the copy, so that a setting Copy does not carry over starts from its
    // default and not from what the project held before.
    m_data.SetDefaults();
    m_data.Copy(source);
    m_data.m_bibInfo.EnsureDefaultFormattingTemplate();
    m_data.m_bibInfo.EnsureInternalDatabase();
    // Only an empty list gets the default sequences; definitions that came with the record stay as
    // they are.
    if (m_data.m_sequenceDefinitions.GetCount() == 0)
        SetDefaultSequenceDefinitions(m_data.m_sequenceDefinitions);
    m_data.m_tablesOfContents.EnsureOne();
    // A new book's magnification regions are its own, not inherited from the book-wide ones.
    m_data.m_regionSettings.GetTextRegion().m_inherit = false;
    m_data.m_regionSettings.GetImageRegion().m_inherit = false;
    // The copy may have brought an empty list; a configuration names a design that must exist.
    if (m_data.m_coverDesigns.GetCount() == 0 && source.m_coverDesigns.GetCount() > 0 &&
        source.m_coverDesigns.GetItem(0)->GetObjectCount() > 0)
        m_data.m_coverDesigns.AddDesign(*source.m_coverDesigns.GetItem(0));
    // A record without speech profiles gives the project the ones every project starts with; the
    // list answers to this project, whatever record it came from.
    if (m_data.m_speechProfiles.GetCount() == 0)
        m_data.m_speechProfiles.AddDefaultProfiles();
    m_data.m_speechProfiles.SetOwner(this);
    // What Copy leaves to the defaults of the options group, taken from the record all the same.
    m_data.m_restoreStandardStyles = source.m_restoreStandardStyles;
    m_data.m_snapToGrid = source.m_snapToGrid;
    m_data.m_showGrid = source.m_showGrid;
    m_data.m_gridSize = source.m_gridSize;
    return true;
}

// Adds a default configuration to an empty list only, so a second call changes nothing. The result
// tells whether one was added.
bool qbProject::EnsureInitialConfigurations()
{
    if (m_data.m_configurations.GetCount() > 0)
        return false;
    m_data.m_configurations.AddDefaultConfiguration()->AssignNewIdentifier();
    // An index of -1 would make GetCurrentConfiguration return null although a configuration now
    // exists. An index that is already zero or more is kept.
    if (m_currentConfigurationIndex < 0)
        m_currentConfigurationIndex = 0;
    return true;
}

// The result may be a sheet with another name than the one asked for: when the name is unknown,
// the first sheet stands in, after the default sheets have been created if there were none. Null
// comes back only if the database is still empty after that.
wxRichTextStyleSheet* qbProject::FindStyleSheet(const wxString& name)
{
    wxStyleSheetDatabase& sheets = m_data.m_styleSheets;
    if (wxRichTextStyleSheet* sheet = sheets.FindSheet(name))
        return sheet;
    if (sheets.GetCount() == 0)
        m_data.CreateDefaultStyleSheets();
    return sheets.GetCount() > 0 ? sheets.GetSheet(0) : nullptr;
}

// During a build the configuration being built decides, otherwise the current one. If its sheet is
// not found, the first sheet is used. Unlike FindStyleSheet, this creates no default sheets, so an
// empty database gives null.
wxRichTextStyleSheet* qbProject::GetCurrentStyleSheet() const
{
    const wxStyleSheetDatabase& sheets = m_data.m_styleSheets;
    const qbBuildConfiguration* configuration =
        m_buildConfiguration ? m_buildConfiguration : GetCurrentConfiguration();
    if (configuration) {
        if (wxRichTextStyleSheet* sheet = sheets.FindSheet(configuration->GetString("Style sheet")))
            return sheet;
    }
    return sheets.GetCount() > 0 ? sheets.GetSheet(0) : nullptr;
}

// The sheet named for scraps goes first; an empty or unknown name falls back to the sheet of the
// configuration.
wxRichTextStyleSheet* qbProject::GetCurrentDocumentStyleSheet() const
{
    if (!m_data.m_scrapsStyleSheet.empty())
        if (wxRichTextStyleSheet* sheet = m_data.m_styleSheets.FindSheet(m_data.m_scrapsStyleSheet))
            return sheet;
    return GetCurrentStyleSheet();
}

// An index of -1 means that no configuration is chosen and gives null. With another index that
// finds nothing, the first configuration is taken instead.
qbBuildConfiguration* qbProject::GetCurrentConfiguration() const
{
    if (m_currentConfigurationIndex == -1)
        return nullptr;
    const qbBuildConfigurations& configurations = m_data.m_configurations;
    if (qbBuildConfiguration* configuration = configurations.GetItem(m_currentConfigurationIndex))
        return configuration;
    return configurations.GetItem(0);
}

// An unknown name returns -1 and leaves the current configuration as it was, so callers must check
// the result to learn whether the switch happened.
int qbProject::SetCurrentConfiguration(const wxString& name)
{
    const int index = m_data.m_configurations.FindIndex(name);
    if (index != -1)
        m_currentConfigurationIndex = index;
    return index;
}

// The first configuration in list order that is marked for preview wins, even if several are
// marked. Without one the caller gets its own fallback back, which may be null.
qbBuildConfiguration* qbProject::GetPreviewConfiguration(qbBuildConfiguration* fallback) const
{
    const qbBuildConfigurations& configurations = m_data.m_configurations;
    for (int i = 0; i < configurations.GetCount(); ++i) {
        if (configurations.GetItem(i)->GetBool("Use as preview configuration"))
            return configurations.GetItem(i);
    }
    return fallback;
}

// Replaces each %name% by its value, pass after pass, until a pass changes nothing. Say B is "x"
// and stands before A, which is "%B%": the text "%A%" becomes "%B%" in the first pass and "x" in
// the second, and the third finds nothing to do. With allowEmpty false, a key whose value is empty
// is replaced by its bare name, without the percent signs.
wxString qbProject::ExpandStringTableKeys(const wxStringTable* table, const wxString& text, bool allowEmpty)
{
    if (text.empty() || !table)
        return text;
    wxString result = text;
    // Values may name further keys; a value that holds its own key, or keys that name each other
    // in a ring, would go on for ever, so the passes are counted and the key is named.
    const int kMaxPasses = 100;
    wxString growingKey;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const wxString before = result;
        for (size_t i = 0; i < table->GetCount(); ++i) {
            const wxString name = table->GetName(i);
            wxString value = table->GetValue(i);
            if (value.empty() && !allowEmpty)
                value = name;
            // The last key that was replaced is remembered, because the warning after the final
            // pass has to name one.
            if (result.Replace("%" + name + "%", value) > 0)
                growingKey = name;
            // A value holding its own key twice would double the text at every pass.
            if (result.length() > kMaxExpandedLength) {
                // The count of passes alone would not stop doubling in time. If k is "%k%%k%", the
                // text "%k%" of 3 characters has 786,432 after 18 passes and 1,572,864 after the
                // 19th, which is over the limit.
                wxLogWarning(_("The string table entry \"%s\" refers to itself; its expansion was stopped."),
                             name);
                // The text from the start of this pass is returned, without the replacements the
                // pass had already made. Keys may remain in it.
                return before;
            }
        }
        // A value that is exactly its own key also ends here, without a warning, since replacing
        // it leaves the text unchanged.
        if (result == before)
            return result;
    }
    wxLogWarning(_("The string table entry \"%s\" refers to itself; its expansion was stopped."), growingKey);
    return result;
}

// Expands the keys in the string properties in place. The count covers the properties that held a
// percent sign and were rewritten, even if no key in them matched. Without a table nothing is
// touched.
int qbProject::ExpandPropertyStringKeys(wxRichTextProperties& properties, const wxStringTable* table)
{
    if (!table)
        return 0;
    int count = 0;
    wxRichTextVariantArray& list = properties.GetProperties();
    for (size_t i = 0; i < list.GetCount(); ++i) {
        wxVariant& property = list[i];
        if (property.GetType() != wxS("string"))
            continue;
        const wxString value = property.GetString();
        if (!value.Contains(wxS("%")))
            continue;
        // Assigning a variant replaces its name as well, so the old name is handed to the new one;
        // the property could not be found by name otherwise. Empty values are allowed here, so a
        // key with an empty value vanishes from the text.
        property = wxVariant(ExpandStringTableKeys(table, value, true), property.GetName());
        ++count;
    }
    return count;
}

wxString qbProject::GetHTMLFileExtension(const qbBuildConfiguration* configuration) const
{
    if (!configuration)
        return GetEpubHTMLFileExtension();
    // HTB and CHM output use "html" whatever the setting says, so this test has to come before the
    // setting is read.
    if (configuration->GetGenerateHTB() || configuration->GetGenerateCHM())
        return "html";
    const wxString extension = configuration->GetString("HTML file extension");
    // An empty setting and "(auto)" mean the same: the pages get the extension used for EPUB.
    if (extension.empty() || extension == "(auto)")
        return GetEpubHTMLFileExtension();
    return extension;
}

// Builds the path in three steps: the configuration's path for the project, then string table
// keywords in the file name, then the extension. The extension comes last, so it also replaces one
// that a keyword's value brought in.
wxString qbProject::GetBookFilePath(const qbBuildConfiguration* configuration,
                                    const wxString& extension) const
{
    wxString path = GetFilename();
    if (configuration)
        path = configuration->GetBookPathForProject(path);
    // Keywords of the string table in force name personalised books (one per record of a batch
    // data file). A value is one name: it cannot lead the book into another folder.
    if (const wxStringTable* table = GetStringTableInForce()) {
        // Only the file name is expanded. A keyword in a folder name stays as it is.
        wxFileName file(path);
        wxString name = file.GetFullName();
        // This is a single pass in table order, not the repeated expansion of
        // ExpandStringTableKeys. A key that comes in with a value is replaced only if its entry
        // stands later in the table. The loop ends early once no percent sign is left.
        for (size_t i = 0; i < table->GetCount() && name.Contains("%"); ++i) {
            wxString value = table->GetValue(i);
            // A value such as "AC/DC" becomes "AC_DC"; with its slash it would be read as a folder
            // and a file.
            value.Replace("/", "_");
            value.Replace("\\", "_");
            if (value == "." || value == "..")
                value = "_";
            name.Replace("%" + table->GetName(i) + "%", value);
        }
        file.SetFullName(name);
        path = file.GetFullPath();
    }

    wxString target = extension;
    // For text output the packaging decides the extension: "zip" or "textpack" for a package,
    // otherwise the one set for text files.
    if (extension == "txt" && configuration) {
        const wxString packaging = configuration->GetString("Text packaging");
        if (packaging == "Zip")
            target = "zip";
        else if (packaging == "TextPack")
            target = "textpack";
        else
            target = configuration->GetString("Text file extension");
    }
    // Dots inside the name do not survive this step: "Book St. John.epub" with "epub" comes out as
    // "Book St John.epub".
    return WithExtension(path, target);
}

// Names the book that stands for the whole build. An explicit path is returned unchanged, even
// without a configuration. An empty result means that no format in the table below is both enabled
// and asked for.
wxString qbProject::GetMainBookFilePath(const qbBuildConfiguration* configuration,
                                        const wxString& exportFormat, const wxString& explicitPath) const
{
    if (!explicitPath.empty())
        return explicitPath;
    if (!configuration)
        return wxString();

    // The setting is read directly and not through GetHTMLFileExtension, which would answer "html"
    // whenever HTB or CHM is generated. Those two have rows of their own in the table.
    wxString htmlExtension = configuration->GetString("HTML file extension");
    if (htmlExtension.empty() || htmlExtension == "(auto)")
        htmlExtension = GetEpubHTMLFileExtension();
    if (htmlExtension.empty())
        htmlExtension = "html";
    // In this mode the Kindle book is an EPUB file, so the "mobi" row keeps its id but gets the
    // other extension.
    const bool kindleAsEpub = qbProjectAppServices::Get().KindleGenerationMode() == 2;
    const struct
    {
        const char* id;
        wxString extension;
    } outputs[] = {
        {"mobi", kindleAsEpub ? "epub" : "mobi"},
        {"epub", "epub"},
        {"htb", "htb"},
        {"chm", "chm"},
        {"odt", "odt"},
        {"mp3", "mp3"},
        {"html", htmlExtension},
    };
    // The order of the rows is the order of preference. With "epub" and "odt" both enabled and no
    // export format given, the EPUB file is the main book. An export format narrows the choice to
    // its own row, in upper or lower case, and that row must still be enabled.
    for (const auto& output : outputs) {
        if (!configuration->IsFormatEnabled(output.id))
            continue;
        if (!exportFormat.empty() && !exportFormat.IsSameAs(output.id, false))
            continue;
        return GetBookFilePath(configuration, output.extension);
    }
    return wxString();
}

// The package file lies in a folder of its own beside the book: "/books/Novel.epub" gives
// "/books/DTB-Novel/Novel.opf". Only the path is worked out; no folder is created.
wxString qbProject::GetDaisyPackagePath(const wxString& bookPath)
{
    const wxFileName book(bookPath);
    const wxString name = book.GetName();
    wxFileName package(book.GetPath(), name + ".opf");
    package.AppendDir("DTB-" + name);
    return package.GetFullPath();
}

// Each message goes into two lists. The filters below remove messages from the first one only, so
// the second keeps what they drop.
void qbProject::AddBuildMessage(const ebEpubError& message)
{
    m_buildMessages.Add(message);
    m_allBuildMessages.Add(message);
}

bool qbProject::FilterBuildMessages()
{
    return FilterBuildMessages(qbProjectAppServices::Get().Verbosity());
}

// Verbosity 0 keeps errors, 1 adds warnings, and 2 or more keeps everything. A negative value
// removes errors too.
bool qbProject::FilterBuildMessages(int verbosity)
{
    // Walking from the end keeps the indexes still to come valid after a removal. The test lowers
    // the index after comparing it, so an empty list ends at once and the unsigned index is not
    // used after wrapping.
    for (size_t i = m_buildMessages.GetCount(); i-- > 0;) {
        const int severity = m_buildMessages.Item(i).GetSeverity();
        const int level = severity == ebEpubError::Error ? 0 : severity == ebEpubError::Warning ? 1 : 2;
        if (verbosity < level)
            m_buildMessages.RemoveAt(i);
    }
    return true;
}

// Removes messages about misplaced "a" elements from builds for Kindle, unless the advanced
// setting asks to see them. For other targets, or without a configuration, the list stays as it
// is, and the result is true in any case.
bool qbProject::SuppressKindleBookmarkMessages(const qbBuildConfiguration* configuration)
{
    if (!configuration || !configuration->IsKindleTarget() ||
        qbProjectAppServices::Get().GetAdvancedSettingBool(wxS("Kindle bookmark warning"), false))
        return true;
    for (size_t i = m_buildMessages.GetCount(); i-- > 0;) {
        if (wxMatchWild("*element \"a\" not allowed here*", m_buildMessages.Item(i).GetText(), false))
            m_buildMessages.RemoveAt(i);
    }
    return true;
}

// Puts a no-break space after each word of one letter, so that a line cannot end with it: in "a
// cat" the space after "a" is replaced. Only paragraphs directly in the buffer are handled, not
// those inside tables or boxes. Returns the number of spaces replaced.
int qbProject::BindSingleLetterWords(const qbBuildConfiguration* configuration,
                                     wxRichTextBuffer& buffer) const
{
    if (!configuration || !configuration->GetBool("Orphan control for single-letter words"))
        return 0;
    int replaced = 0;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        // The paragraph's characters, each with the text object and the offset that hold it; other
        // objects stand for one character that is no letter.
        struct Place
        {
            wxRichTextPlainText* text;
            size_t offset;
        };
        std::vector<Place> places;
        std::vector<wxUniChar> chars;
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext()) {
            auto* text = wxDynamicCast(child->GetData(), wxRichTextPlainText);
            if (!text) {
                // The placeholder ends a run of letters, so letters on either side of an image are
                // not joined into one word.
                places.push_back({nullptr, 0});
                chars.push_back(wxUniChar(0xFFFC));
                continue;
            }
            const wxString& content = text->GetText();
            for (size_t i = 0; i < content.length(); ++i) {
                places.push_back({text, i});
                chars.push_back(content[i]);
            }
        }
        // The run goes on across text objects. If the "c" of "cat" is bold and "at" is not, the
        // paragraph has two text objects but still one word of three letters.
        int run = 0;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (!wxIsalpha(chars[i])) {
                run = 0;
                continue;
            }
            ++run;
            // A run of one followed directly by a space is a whole word. The space may belong to
            // another text object than the letter, so the change goes to the object that holds the
            // space.
            if (run == 1 && i + 1 < chars.size() && chars[i + 1] == wxUniChar(32) && places[i + 1].text) {
                // The text is read again from the object because an earlier replacement may have
                // changed it. One character takes the place of one, so the stored offsets stay
                // right.
                wxString content = places[i + 1].text->GetText();
                content[places[i + 1].offset] = wxUniChar(160);
                places[i + 1].text->SetText(content);
                chars[i + 1] = wxUniChar(160);
                ++replaced;
            }
        }
    }
    return replaced;
}

namespace {

// Marks an object whose template has been expanded, so that a later run over the same tree does
// not expand it a second time.
const wxString kExpandedProperty(wxS("_Expanded"));

// The formats made of HTML pages share one flag. An unknown format gives 0, that is, no format
// flag at all.
int ExpansionFormats(const wxString& format)
{
    const wxString kind = format.Lower();
    if (kind == "html" || kind == "epub" || kind == "mobi" || kind == "dtb")
        return wxRichTextSpecialObjectTemplate::FormatHTML;
    if (kind == "odt")
        return wxRichTextSpecialObjectTemplate::FormatODT;
    if (kind == "txt")
        return wxRichTextSpecialObjectTemplate::FormatText;
    if (kind == "ssml")
        return wxRichTextSpecialObjectTemplate::FormatSSML;
    return 0;
}

// A template may replace the object it expands and delete it, or its neighbours: an object is
// touched again only while its parent still lists it, which is asked (a search of the parent's
// children) only once a template has run, since nothing else changes the tree. `ran` is set once
// one has.
int ExpandObjectTree(wxRichTextObject* object, int formats, bool& ran)
{
    if (!object)
        return 0;
    int expanded = 0;
    auto* parent = wxDynamicCast(object->GetParent(), wxRichTextCompositeObject);
    // An object without a composite parent counts as present, as there is no list to look it up
    // in. The lambda compares pointers only, so it may be called after the object has been
    // deleted.
    auto stillThere = [parent, object] { return !parent || parent->GetChildren().Find(object); };
    bool expandedHere = false;
    if (IsSpecialObject(object) && !object->GetProperties().HasProperty(kExpandedProperty)) {
        wxRichTextSpecialObject special(wxRichTextSpecialObjectTemplates::GetCurrent(), object);
        if (wxRichTextSpecialObjectTemplate* objectTemplate = special.GetTemplate()) {
            // Set before the template runs and whatever it returns, because a template that
            // reports failure may still have changed the tree.
            ran = true;
            expandedHere = true;
            if (objectTemplate->ExpandObject(special, object, formats)) {
                // The mark can be set only on an object that still exists; the expansion is
                // counted either way.
                if (stillThere())
                    object->GetProperties().SetProperty(kExpandedProperty, true);
                ++expanded;
            }
        }
    }
    // If the template took the object out of its parent, it may be deleted, so its children must
    // not be visited.
    if (expandedHere && !stillThere())
        return expanded;
    if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject)) {
        // The children are copied first, since expanding one may change the list being walked. The
        // copy is made after the object's own template has run, so content which that template put
        // into the object is visited too.
        std::vector<wxRichTextObject*> children;
        children.reserve(composite->GetChildCount());
        for (wxRichTextObjectList::compatibility_iterator node = composite->GetChildren().GetFirst(); node;
             node = node->GetNext())
            children.push_back(node->GetData());
        // A flag for this composite alone keeps the search in the child list away until a template
        // has run among its children. It is passed up afterwards, so that the parent checks its
        // own children from then on.
        bool ranWithin = false;
        for (wxRichTextObject* child : children) {
            if (!ranWithin || composite->GetChildren().Find(child))
                expanded += ExpandObjectTree(child, formats, ranWithin);
        }
        ran = ran || ranWithin;
    }
    return expanded;
}

} // namespace

// Returns the number of objects expanded in the tree under the object, itself included. A null
// object gives 0.
int qbProject::ExpandSpecialObjects(wxRichTextObject* object, const wxString& format)
{
    bool ran = false;
    return ExpandObjectTree(object, ExpansionFormats(format), ran);
}

// Works out how many image pixels go to one unit of displayed width, by following the widths of
// the boxes, tables and cells around the image. An image 1000 wide without a width of its own,
// with 600 available, is shown 600 wide and gets a scale of about 1.67. Returns false, leaving the
// scale alone, if no image is found or the displayed width is not positive.
bool qbProject::GetImageScale(const qbBuildConfiguration* configuration, int availableWidth,
                              wxRichTextObject* object, int imageWidth, double& scale) const
{
    // The text area of the configuration's page, in tenths of a millimetre.
    double pageWidth = 0;
    PrintPageSetup setup;
    // Paper 210 wide with margins of 20 on both sides gives 170, or 1700 tenths. Without a page
    // setup the width stays 0, which makes widths in tenths of a millimetre unusable below.
    if (FillPageSetup(configuration, setup))
        pageWidth = std::max(0, setup.m_paperWidth - setup.m_leftMargin - setup.m_rightMargin) * 10.0;

    // Gathered from the object up to the root, so the innermost comes first. Paragraphs and other
    // objects in between set no width here and are left out.
    std::vector<wxRichTextObject*> chain;
    for (wxRichTextObject* current = object; current; current = current->GetParent()) {
        if (wxDynamicCast(current, wxRichTextImage) || wxDynamicCast(current, wxRichTextCell) ||
            wxDynamicCast(current, wxRichTextTable) || wxDynamicCast(current, wxRichTextBox))
            chain.push_back(current);
    }
    // Outermost first: each container narrows the width its contents get.
    double running = availableWidth;
    // False while the width of the surrounding container is unknown. A percentage cannot be
    // resolved then, and the image falls back to its own pixel width.
    bool percentUsable = true;
    auto fromTenths = [&](double value, bool& usable) {
        // Without a page there is nothing to measure tenths of a millimetre against.
        if (pageWidth <= 0) {
            usable = false;
            return running;
        }
        usable = true;
        // Scales from the page to the available width: 400 tenths on a page of 1700, with 850
        // available, give 200.
        return value * availableWidth / pageWidth;
    };
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        wxRichTextObject* current = *it;
        const wxTextAttrDimension& width = current->GetAttributes().GetTextBoxAttr().GetWidth();
        if (wxDynamicCast(current, wxRichTextImage)) {
            const wxTextAttrDimension& own = width;
            double h = imageWidth;
            if (own.IsValid()) {
                const double value = own.GetValue();
                switch (own.GetUnits()) {
                case wxTEXT_ATTR_UNITS_PERCENTAGE:
                    // With 600 available, a cell without a width in a table of 100% and two
                    // columns gets 300, and an image of 50% in it is shown 150 wide.
                    h = percentUsable ? running * value / 100.0 : imageWidth;
                    break;
                case wxTEXT_ATTR_UNITS_TENTHS_MM: {
                    bool usable = true;
                    const double converted = fromTenths(value, usable);
                    h = usable ? converted : imageWidth;
                    break;
                }
                default:
                    h = value;
                    break;
                }
            }
            // An image is never shown wider than the whole available width. The limit is that
            // width and not the one of the cell or box around the image.
            const double display = std::min(static_cast<double>(availableWidth), h);
            // Zero would be a division by zero in the scale, and a negative width has no meaning.
            if (display <= 0)
                return false;
            scale = display == imageWidth ? 1.0 : imageWidth / display;
            return true;
        }
        if (width.IsValid()) {
            const double value = width.GetValue();
            switch (width.GetUnits()) {
            case wxTEXT_ATTR_UNITS_PERCENTAGE:
                if (percentUsable)
                    running = running * value / 100.0;
                break;
            case wxTEXT_ATTR_UNITS_TENTHS_MM:
                running = fromTenths(value, percentUsable);
                break;
            default:
                // A width in another unit is taken as it stands. It does not depend on the
                // container outside, so percentages inside can be resolved again.
                running = value;
                percentUsable = true;
                break;
            }
        } else if (auto* cell = wxDynamicCast(current, wxRichTextCell)) {
            auto* table = wxDynamicCast(cell->GetParent(), wxRichTextTable);
            const int columns = table ? table->GetColumnCount() : 0;
            // A cell without a width gets an equal share of its table: 600 over three columns
            // leaves 200.
            if (percentUsable && columns > 0)
                running /= columns;
            else
                percentUsable = false;
        } else {
            // The width of a table or box without one is not known, so percentages inside it stay
            // unusable until a container further in sets a width that does not depend on it.
            percentUsable = false;
        }
    }
    return false;
}

// Walks the tree from the document down, parents before children, and adds to both lists together,
// so depths[i] belongs to the i-th document. Documents that do not qualify are still searched, and
// their level counts in the depth.
bool qbProject::CollectSectionDocuments(tsDocumentList& list, std::vector<int>& depths, int depth,
                                        tsDocument* document, bool fixedLayoutOnly, int maxDepth,
                                        bool withFolders, bool withPlainTexts)
{
    if (!document)
        return true;
    // Fixed layout documents qualify in either mode; the other classes count only when
    // fixedLayoutOnly is false. Plain texts are matched by their exact class, so documents of
    // classes derived from it do not come in through withPlainTexts.
    const bool fixedLayout = IsOfClassNamed(document, wxS("qbFixedLayoutDocument"));
    bool qualifies = fixedLayout;
    if (!fixedLayoutOnly) {
        qualifies = qualifies || IsOfClassNamed(document, wxS("qbTextSectionScrap")) ||
                    IsOfClassNamed(document, wxS("qbStoryboardDocument")) ||
                    (withPlainTexts && IsOfExactClassNamed(document, "qbRichTextScrap"));
    }
    // The Content folder is the book, not one of its picture folders, also when the project
    // knows it only by its id.
    const bool contentFolder =
        document == m_contentFolder || (m_contentFolderId != -1 && document->GetId() == m_contentFolderId);
    if (qualifies ||
        (withFolders && !contentFolder && document->IsKindOf(CLASSINFO(tsThumbnailFolderDocument)))) {
        list.push_back(document);
        depths.push_back(depth);
    }
    // A negative maximum means no limit. The document itself has been considered by now, so a
    // maximum of 1 from depth 0 covers the document and its direct children.
    if (maxDepth >= 0 && depth >= maxDepth)
        return true;
    for (tsDocument* child : document->GetChildren())
        CollectSectionDocuments(list, depths, depth + 1, child, fixedLayoutOnly, maxDepth, withFolders,
                                withPlainTexts);
    return true;
}

// Lists every document under the given one. The Content folder is left out but still counts as a
// level, so starting there with depth 0 puts its children at depth 1.
bool qbProject::CollectContentDocuments(tsDocumentList& list, std::vector<int>& depths, int depth,
                                        tsDocument* document)
{
    if (!document)
        return true;
    if (document != m_contentFolder) {
        list.push_back(document);
        depths.push_back(depth);
    }
    for (tsDocument* child : document->GetChildren())
        CollectContentDocuments(list, depths, depth + 1, child);
    return true;
}

// A document already in the list is not added again, so several trees that overlap can be
// collected into one list by repeated calls. Only the exact class matches.
bool qbProject::CollectDocumentsOfExactClass(tsDocumentList& list, wxClassInfo* classInfo,
                                             tsDocument* document)
{
    if (!document)
        return false;
    if (document->GetClassInfo() == classInfo && std::find(list.begin(), list.end(), document) == list.end())
        list.push_back(document);
    for (tsDocument* child : document->GetChildren())
        CollectDocumentsOfExactClass(list, classInfo, child);
    return true;
}

// A null document means the resources folder. Nothing is checked for duplicates here, so a second
// call with the same list adds the same documents again. True means that there was a place to
// search, not that something was found.
bool qbProject::FindDocumentsOfClass(tsDocumentList& list, wxClassInfo* classInfo, tsDocument* document)
{
    if (!document)
        document = m_resourcesFolder;
    if (!document)
        return false;
    if (document->GetClassInfo() == classInfo)
        list.push_back(document);
    for (tsDocument* child : document->GetChildren())
        FindDocumentsOfClass(list, classInfo, child);
    return true;
}

// Counts the steps up to the Content, scraps or resources folder: that folder itself has depth 0,
// a document directly in it 1, and one in a subfolder 2. Outside these folders the count runs up
// to the root, which has depth 0 as well, as does null.
int qbProject::GetFolderDepth(tsDocument* document) const
{
    int depth = 0;
    for (tsDocument* current = document; current && current->GetParent(); current = current->GetParent()) {
        if (current == m_contentFolder || current == m_scrapsFolder || current == m_resourcesFolder)
            break;
        ++depth;
    }
    return depth;
}

bool qbProject::HasResources() const
{
    return HasChildren(m_resourcesFolder);
}

bool qbProject::HasContent() const
{
    return HasChildren(m_contentFolder);
}

bool qbProject::HasScraps() const
{
    return HasChildren(m_scrapsFolder);
}

// Deletes the documents in the resources folder through the project manager and keeps the folder
// itself. Without a folder or a manager there is nothing to do, and that also counts as success.
bool qbProject::DeleteResources()
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!m_resourcesFolder || !manager)
        return true;
    // Deleting changes the list being walked.
    const tsDocumentList children = m_resourcesFolder->GetChildren();
    for (tsDocument* child : children)
        manager->DeleteDocument(child);
    return true;
}
