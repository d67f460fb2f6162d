/*
 * Turns the parts of a .docx package into paragraphs, styles and objects in a wxRichTextBuffer.
 * DoLoadFile opens the package, finds the main part through the package's relationships and reads
 * relationships, theme, styles, numbering, settings, sources and notes first, because the body
 * refers to them by id. ImportElements then walks the body and hands paragraphs to
 * ImportParagraph, which calls it back for their contents, and runs to ImportRun, whose text ends
 * in AddText. Page breaks, bookmarks and fields that span elements are carried in members between
 * these calls, so ResetImportState must run before each load. A failed step returns false, usually
 * with the reason in m_error, while an optional part that is merely absent returns false with
 * m_error empty.
 */
#include "formats/wxRichTextDOCXHandler.h"

#include "formats/SafeXmlDocument.h"
#include "foundation/CheckedZipReader.h"
#include "foundation/wxColourHSL.h"
#include "richtextutils/bibliography/WordSourceLists.h"
#include "richtextutils/bibliography/wxRichTextBibRefDB.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "ui/wxProgressNotifier.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>

// Gives the class run-time type information without a default constructor for creation by name,
// since the constructor needs a name, an extension and a type.
wxIMPLEMENT_CLASS(wxRichTextDOCXHandler, wxRichTextFileHandler);

namespace {

// Word parts are far larger than other package files: a long novel's body runs to tens of
// megabytes. The node limit keeps the tree well inside the memory budget of one import.
constexpr size_t kMaxPartBytes = size_t(256) * 1024 * 1024;
constexpr size_t kMaxPartNodes = 4000000;
// Bookmark ranges open at once; Word nests a few, a document of thousands is damaged.
constexpr size_t kMostOpenRanges = 10000;
// A long book has a few thousand bookmarks; more are no writer's and would only fill memory.
constexpr size_t kMostBookmarks = 100000;

// The comparison is case-sensitive, and an empty value is not off, so a property written without a
// value counts as on. "none" is here for the underline, which names its kind instead of saying
// true or false.
bool IsOff(const wxString& value)
{
    return value == "0" || value == "false" || value == "off" || value == "none";
}

// A toggle property ("w:b", "w:i") is on when present, unless its value turns it off.
bool ToggleOn(const SafeXmlNode* element)
{
    // The element must not be null: callers look it up first, and its mere presence is what makes
    // an empty value mean "on".
    return !IsOff(element->GetAttribute("w:val"));
}

// Twentieths of a point to the rich-text unit, tenths of a millimetre; values no page could hold
// are taken as none.
bool TwipsToTenthsMM(const wxString& text, int& tenths)
{
    // ToLong fails on an empty text as well as on one with trailing letters, so a missing
    // attribute gives false. On false the output is left alone, and callers count on the value
    // they put there before the call.
    long twips = 0;
    if (!text.ToLong(&twips) || twips < -31680 || twips > 31680)
        return false;
    // An inch is 1440 twips and 254 tenths of a millimetre, so 720 becomes 127. The product is
    // formed before the division, or the fraction would be lost early; what remains is cut towards
    // zero, so 360 gives 63 and not 63.5.
    tenths = int(twips * 254 / 1440);
    return true;
}

// Reads "RRGGBB" without a leading "#". On failure the colour is not touched, so a caller that
// passes a fresh wxColour can tell from IsOk() that nothing was read; "auto" fails here by its
// length.
bool ParseHexColour(const wxString& text, wxColour& colour)
{
    if (text.length() != 6)
        return false;
    unsigned long value = 0;
    if (!text.ToULong(&value, 16))
        return false;
    // "FF8000" is the number 0xFF8000: the top byte gives red 255, the middle one green 128 and
    // the lowest blue 0.
    colour.Set((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return true;
}

// Word's highlighter has a fixed set of named colours instead of free values. A name outside the
// table, "none" among them, gives false and leaves the run's background as it was.
bool HighlightColour(const wxString& name, wxColour& colour)
{
    static const std::pair<const char*, unsigned long> kColours[] = {
        {"yellow", 0xFFFF00},   {"green", 0x00FF00},     {"cyan", 0x00FFFF},      {"magenta", 0xFF00FF},
        {"blue", 0x0000FF},     {"red", 0xFF0000},       {"darkBlue", 0x000080},  {"darkCyan", 0x008080},
        {"darkGreen", 0x008000}, {"darkMagenta", 0x800080}, {"darkRed", 0x800000}, {"darkYellow", 0x808000},
        {"darkGray", 0x808080}, {"lightGray", 0xC0C0C0}, {"black", 0x000000},     {"white", 0xFFFFFF}};
    for (const auto& entry : kColours)
        if (name == entry.first) {
            colour.Set((entry.second >> 16) & 0xFF, (entry.second >> 8) & 0xFF, entry.second & 0xFF);
            return true;
        }
    return false;
}

// Word keeps its built-in style names in lower case ("heading 1"); writers know them capitalised.
wxString DisplayStyleName(const wxString& name)
{
    // These must stay in lower case, because they are compared with the lower-cased name. The
    // numbered families "heading N" and "toc N" are matched by their beginning instead.
    static const char* const kBuiltIn[] = {"normal", "title", "subtitle", "quote", "caption", "list paragraph",
                                           "footnote text", "endnote text", "footnote reference",
                                           "endnote reference", "hyperlink", "default paragraph font",
                                           "block text", "body text", "intense quote", "toc heading"};
    wxString lower = name.Lower();
    bool builtIn = lower.StartsWith("heading ") || lower.StartsWith("toc ");
    for (const char* known : kBuiltIn)
        builtIn = builtIn || lower == known;
    // A name that already has a capital is kept as written, and so is a lower-case name that is
    // not built in: "my style" stays "my style".
    if (!builtIn || name != lower)
        return name;
    wxString shown;
    bool start = true;
    // Raises the first letter of each word, so "heading 1" becomes "Heading 1" and "list
    // paragraph" becomes "List Paragraph". ReadStyles and ImportParagraph both look for "Heading "
    // with its capital, so they depend on this form.
    for (wxUniChar c : name) {
        shown += start ? wxString(c).Upper() : wxString(c);
        start = c == ' ';
    }
    return shown;
}

// The folder of a part, for resolving its relationships: "word" for "word/document.xml".
wxString PartFolder(const wxString& part)
{
    // A part at the top of the package has no folder and gives an empty string. Applied twice to a
    // relationships entry it drops "_rels" as well: "word/_rels/document.xml.rels" gives
    // "word/_rels", then "word".
    return part.Contains("/") ? part.BeforeLast('/') : wxString();
}

// A theme tint or shade attribute ("BF") as a percentage: 191 of 255 is 74.
int TintPercent(const wxString& text)
{
    unsigned long value = 0;
    // -1 stands for "no attribute", since 0 is a real value, that of "00". Digits beyond the first
    // two are not looked at.
    if (text.length() < 2 || !text.Left(2).ToULong(&value, 16))
        return -1;
    return int(value * 100 / 255);
}

// Shade first, then tint, in lightness alone: the hue and saturation stay.
wxColour ApplyTintAndShade(const wxColour& colour, const wxString& tint, const wxString& shade)
{
    const int tintPercent = TintPercent(tint);
    const int shadePercent = TintPercent(shade);
    // Leaving here keeps a colour without tint or shade exactly as it was, with no rounding from a
    // trip through hue, saturation and lightness. An invalid colour also passes through, so
    // callers can test the result with IsOk().
    if (!colour.IsOk() || (tintPercent < 0 && shadePercent < 0))
        return colour;
    wxColourHSL hsl(0, 0, 0);
    hsl.Set(colour.Red(), colour.Green(), colour.Blue());
    // The two forms of the colour are brought into step by hand: UpdateHSL after the red, green
    // and blue were set, and UpdateRGB below once the lightness has changed. Without the second
    // call the old colour would come back.
    hsl.UpdateHSL();
    if (shadePercent >= 0)
        hsl.Shade(shadePercent);
    if (tintPercent >= 0)
        hsl.Tint(tintPercent);
    hsl.UpdateRGB();
    return wxColour(hsl.Red(), hsl.Green(), hsl.Blue());
}

// A w:br of another type, or of none, is not a page break; ImportRun turns it into a line break
// within the paragraph.
bool IsPageBreak(const SafeXmlNode* node)
{
    return node->GetName() == "w:br" && node->GetAttribute("w:type") == "page";
}

// Counts what the paragraph shows before and after its first page break, walking without recursion.
// A paragraph with a break and nothing else only says that the next one starts a page.
void CountContentAroundPageBreak(const SafeXmlNode* paragraph, bool& hasBreak, int& before, int& after)
{
    // Elements that show something or stand for something shown. A plain w:br is among them, which
    // is why the page break has to be tested before this list is searched.
    static const char* const kContent[] = {"v:shape", "w:object", "w:pict", "w:drawing", "w:t", "w:tab", "w:br",
                                           "w:softHyphen", "w:noBreakHyphen", "w:sym", "w:fldSimple", "w:cr",
                                           "w:footnoteReference", "w:endnoteReference"};
    hasBreak = false;
    before = after = 0;
    const SafeXmlNode* node = paragraph->GetFirstChild();
    while (node) {
        if (node->IsElement()) {
            if (IsPageBreak(node) || node->GetName() == "w:sectPr") {
                // A section's properties pass through this branch without counting as content or
                // as a break. Once set, hasBreak stays set, so a second page break changes
                // nothing.
                hasBreak = hasBreak || IsPageBreak(node);
            } else if (std::any_of(std::begin(kContent), std::end(kContent),
                                   [node](const char* name) { return node->GetName() == name; })) {
                // An empty w:t shows nothing and is not counted. The conditional picks the counter
                // to raise: for the text "A", a page break and the text "B" the result is before =
                // 1 and after = 1.
                if (node->GetName() != "w:t" || !node->GetContent().empty())
                    ++(hasBreak ? after : before);
            }
        }
        // Below the section properties nothing is text.
        if (node->GetFirstChild() && node->IsElement() && node->GetName() != "w:sectPr" &&
            node->GetName() != "w:pPr") {
            node = node->GetFirstChild();
            continue;
        }
        // When a branch is finished, climbs to the nearest ancestor that has a following sibling.
        // The climb stops at the paragraph itself; going on from there would count the paragraphs
        // that follow it.
        while (node && node != paragraph && !node->GetNext())
            node = node->GetParent();
        if (!node || node == paragraph)
            break;
        node = node->GetNext();
    }
}

} // namespace

// The name compared is the key Next() made, which for a numbering with overrides is more than the
// list style's name. A negative result means that no paragraph of that list has been counted yet.
int wxDOCXListStacks::FindStack(const wxString& listStyleName) const
{
    for (size_t i = 0; i < m_stacks.size(); ++i)
        if (m_stacks[i].m_listStyleName == listStyleName)
            return int(i);
    return -1;
}

// Gives the number of the next list paragraph and remembers it. A step to a deeper level restarts
// that level, while the same or a shallower level counts on. With a start of 1 in a freshly reset
// stack, the levels 0, 0, 1, 1, 0, 1 give 1, 2, 1, 2, 3, 1. Each call advances the count, so it
// must be made once per paragraph, in document order. The overrides are null or ten values, a
// negative one meaning none.
int wxDOCXListStacks::Next(const wxString& listStyleName, const wxString& numberingId, int level, int start,
                           const int* overrides)
{
    // Keeps the index within the ten counts of a stack, whatever the caller passes.
    level = std::clamp(level, 0, 9);
    const bool ownCount = overrides && std::any_of(overrides, overrides + 10, [](int value) { return value >= 0; });
    // Numberings that share a list style go on with one count, but one that overrides a start
    // value must begin anew, so it gets a stack of its own. The control character keeps the style
    // name and the numbering id apart in the joined key.
    const wxString key = ownCount ? listStyleName + wxUniChar(1) + numberingId : listStyleName;
    int index = FindStack(key);
    if (index < 0) {
        m_stacks.emplace_back();
        m_stacks.back().m_listStyleName = key;
        index = int(m_stacks.size()) - 1;
    }
    // The reference is taken after a new stack may have been added, because adding can move the
    // elements of a container and leave an earlier reference dangling.
    wxDOCXListStack& stack = m_stacks[size_t(index)];
    stack.m_numberingId = numberingId;
    if (level > stack.m_currentLevel) {
        // Counts at this level and below it belong to an earlier branch of the list and are wiped,
        // so that a later sub-list does not carry on with them.
        for (int deeper = level; deeper < 10; ++deeper)
            stack.m_counts[deeper] = 0;
        stack.m_counts[level] = ownCount && overrides[level] >= 0 ? overrides[level] : start;
    } else {
        ++stack.m_counts[level];
    }
    stack.m_currentLevel = level;
    return stack.m_counts[level];
}

// The stacks stay but hold nothing of the last document. A current level of -1 makes the next
// paragraph at any level count as deeper, so it takes the start value instead of adding one.
void wxDOCXListStacks::ResetCounts()
{
    for (wxDOCXListStack& stack : m_stacks) {
        std::fill(std::begin(stack.m_counts), std::end(stack.m_counts), 0);
        stack.m_numberingId.clear();
        stack.m_currentLevel = -1;
    }
}

wxRichTextDOCXHandler::wxRichTextDOCXHandler(const wxString& name, const wxString& extension, int type)
    : wxRichTextFileHandler(name, extension, type)
{
}

// Defined in this place because destroying m_citations needs wxRichTextBibRefDB to be a complete
// type, which the includes above provide.
wxRichTextDOCXHandler::~wxRichTextDOCXHandler() = default;

// Hands ownership to the caller, so a second call gives null. Null also means that the document
// brought no sources. A database nobody takes is dropped by ResetImportState at the next load.
std::unique_ptr<wxRichTextBibRefDB> wxRichTextDOCXHandler::TakeCitationDatabase()
{
    return std::move(m_citations);
}

void wxRichTextDOCXHandler::SetTabReplacementSpaces(int count)
{
    // A count of 4 gives four no-break spaces, which neither collapse nor let a line break between
    // them. Zero or less gives an empty string, which ImportRun reads as "keep the tab".
    m_tabReplacement = count > 0 ? wxString(wxUniChar(0xA0), size_t(count)) : wxString();
}

// Looks at direct children and returns the first of that name. Null in gives null out, so that
// lookups can be nested without a test at every step, as in FindChild("a:fontScheme",
// FindChild("a:themeElements", root)).
SafeXmlNode* wxRichTextDOCXHandler::FindChild(const wxString& name, const SafeXmlNode* element)
{
    if (!element)
        return nullptr;
    for (SafeXmlNode* child = element->GetFirstChild(); child; child = child->GetNext())
        if (child->GetName() == name)
            return child;
    return nullptr;
}

// An empty result does not tell a missing child from a missing or empty attribute; callers that
// need the difference use FindChild first.
wxString wxRichTextDOCXHandler::GetChildAttribute(const wxString& childName, const wxString& attributeName,
                                                  const SafeXmlNode* element)
{
    const SafeXmlNode* child = FindChild(childName, element);
    return child ? child->GetAttribute(attributeName) : wxString();
}

// The first name is sought at the start node and its following siblings, each later one among the
// children of the node just found. At every level the first match is taken and there is no way
// back: if it lacks the next name, the result is null even where a later sibling would have it. An
// empty path gives the start node.
SafeXmlNode* wxRichTextDOCXHandler::FindNodeByPath(const wxArrayString& path, SafeXmlNode* start)
{
    SafeXmlNode* node = start;
    for (size_t i = 0; i < path.size(); ++i) {
        while (node && node->GetName() != path[i])
            node = node->GetNext();
        if (!node)
            return nullptr;
        if (i + 1 < path.size()) {
            node = node->GetFirstChild();
            if (!node)
                return nullptr;
        }
    }
    return node;
}

// The fallback covers an absent attribute as well as a text that is not a number throughout, such
// as "12pt". Callers pass -1 where 0 would be a real value.
long wxRichTextDOCXHandler::ToNumber(const wxString& text, long fallback)
{
    long value = 0;
    return text.ToLong(&value) ? value : fallback;
}

// Bookmark names and the anchors of links must both go through here, or a link would not find its
// place. "Cats: a;b#1" becomes "Cats__a_b1". Two different names can end up alike; StartBookmark
// then keeps the first.
wxString wxRichTextDOCXHandler::MakeSafeName(const wxString& name)
{
    // Word keeps its names short; a longer one is no writer's.
    wxString safe(name.Left(1024));
    safe.Replace(":", "_");
    safe.Replace(" ", "_");
    // A link's text keeps its parts apart with ";": a name holding one would split into two.
    safe.Replace(";", "_");
    // Removed instead of replaced, since ImportElements puts a "#" before the name to mark a link
    // within the document.
    safe.Replace("#", wxString());
    return safe.Left(256);
}

// The map holds two kinds of key: style ids from the styles part and, for list styles, the
// abstract numbering id followed by " _list", as ListStyleNameFor asks for it. An unknown key
// gives an empty string.
wxString wxRichTextDOCXHandler::GetMappedName(const wxString& key) const
{
    const auto found = m_styleIdMap.find(key);
    return found == m_styleIdMap.end() ? wxString() : found->second;
}

// Ids such as "rId5" are unique within one part alone, so the key carries the part's file name:
// "document.xml:rId5". The answer is therefore right only while m_currentPart names the part being
// read.
wxString wxRichTextDOCXHandler::GetRelationshipTarget(const wxString& id) const
{
    const auto found = m_relationships.find(m_currentPart + ":" + id);
    return found == m_relationships.end() ? wxString() : found->second;
}

// Messages are kept one to a line, with the break put before a message and not after it. A message
// that is itself a line break gets no second one.
void wxRichTextDOCXHandler::AddLogMessage(const wxString& message)
{
    if (!m_importLog.empty() && message != "\n")
        m_importLog += "\n";
    m_importLog += message;
}

// Without a notifier the import goes on. On false DoLoadFile ends the load and leaves m_error
// empty, so a stop by the user is not shown as a fault of the document.
bool wxRichTextDOCXHandler::UpdateProgress(const wxString& message)
{
    return m_progress ? m_progress->Pulse(message, nullptr) : true;
}

// Forgets what the last document left behind, as one handler may load several. A new member that
// holds something about a document has to be added here, or it would leak into the next import.
// The metadata, the substituted faces and the list of earlier styles are reset by DoLoadFile
// itself.
void wxRichTextDOCXHandler::ResetImportState()
{
    m_styleIdMap.clear();
    m_htmlImageNames.clear();
    m_htmlImageSources.clear();
    m_htmlImagesRead = false;
    m_relationships.clear();
    m_abstractNumIds.clear();
    m_numberingItems.clear();
    m_abstractLevels.clear();
    m_styles.clear();
    m_themeColours.clear();
    m_majorFonts.clear();
    m_minorFonts.clear();
    m_fontScheme.clear();
    m_majorFontStyles.clear();
    m_styleOrder.clear();
    m_defaultParagraphStyleId.clear();
    m_defaultAttributes = wxRichTextAttr();
    m_listStacks.ResetCounts();
    m_listedHeadings = false;
    m_hyperlinkStack.clear();
    m_pendingBookmarks.clear();
    m_placedBookmarks.clear();
    m_bookmarkBudgetReported = false;
    m_openRanges.clear();
    m_waitingRanges.clear();
    m_reportedNames.clear();
    m_currentPart.clear();
    m_pendingPageBreak = false;
    m_loadedPictures.clear();
    m_pictureBytes = 0;
    m_pictureBudgetReported = false;
    m_tableStyles.clear();
    m_tableTemplates.reset();
    m_defaultTableStyleId.clear();
    m_contextualSpacingStyles.clear();
    m_styleIndents.clear();
    m_tableNesting = 0;
    m_tableCellBudget = 0;
    m_error.clear();
    m_footnotes.clear();
    m_endnotes.clear();
    m_comments.clear();
    m_fieldInstruction.clear();
    m_inFieldInstruction = false;
    m_openFields.clear();
    m_fieldText.clear();
    m_collectFieldText = false;
    ClearReferenceTable(m_referenceTable);
    m_sectionCount = 0;
    m_nextLayoutNumber = 1;
    m_nextMasterPageNumber = 1;
    m_headerFooterObjects = 0;
    m_headerBudgetReported = false;
    m_copiedNoteLength = 0;
    m_readingNotes = false;
    m_headerParts.clear();
    m_citations.reset();
    m_citationsFilled = 0;
    m_citationBudgetReported = false;
    m_dropCapitals.clear();
}

// Returns false in every case, so that a caller can record the reason and leave in one statement.
// The file is shown without its folder.
bool wxRichTextDOCXHandler::Refuse(const wxString& reason)
{
    const wxString shown = m_sourcePath.empty() ? _("the Word document") : wxFileName(m_sourcePath).GetFullName();
    m_error = wxString::Format(_("Sorry, %s could not be imported: %s."), shown, reason);
    return false;
}

// Has three outcomes: true; false with m_error set, when a part is unreadable or a required one is
// missing; and false with m_error untouched, when an optional part is not there. Callers tell the
// last two apart by m_error, so whoever carries on after a failure must clear it first. It needs
// m_package, which is set only while DoLoadFile runs.
bool wxRichTextDOCXHandler::ReadPart(const wxString& entryName, SafeXmlDocument& document, bool required,
                                     bool keepWhitespace)
{
    if (m_package->FindEntry(entryName) < 0)
        return required ? Refuse(wxString::Format(_("it has no part %s"), entryName)) : false;
    std::vector<unsigned char> bytes;
    if (!m_package->ReadEntry(entryName, bytes, kMaxPartBytes)) {
        m_error = m_package->GetError();
        return false;
    }
    // Names both the file and the part in messages from the parser, as in "book.docx
    // (word/styles.xml)".
    const wxString shown = (m_sourcePath.empty() ? _("the Word document") : wxFileName(m_sourcePath).GetFullName()) +
                           " (" + entryName + ")";
    document.SetLimits(SafeXmlDocument::kDefaultMaxDepth, kMaxPartBytes, kMaxPartNodes);
    document.SetKeepWhitespace(keepWhitespace);
    if (!document.Load(reinterpret_cast<const char*>(bytes.data()), bytes.size(), shown)) {
        m_error = document.GetError();
        return false;
    }
    return true;
}

// Targets are kept only when they name a part of this package: external ones and those climbing out
// of it are never opened.
bool wxRichTextDOCXHandler::ReadRelationships(const wxString& relsEntry)
{
    // Relationships are optional: a missing entry gives false with no error, which the caller does
    // not take as a failure.
    SafeXmlDocument document;
    if (!ReadPart(relsEntry, document, false))
        return false;
    // "word/_rels/document.xml.rels" belongs to "word/document.xml", keyed by its file name.
    const wxString folder = PartFolder(PartFolder(relsEntry));
    const wxString part = relsEntry.AfterLast('/').BeforeLast('.');
    for (SafeXmlNode* relationship : document.GetRoot()->FindChildren("Relationship")) {
        const wxString id = relationship->GetAttribute("Id");
        wxString target = relationship->GetAttribute("Target");
        if (id.empty() || target.empty())
            continue;
        // An external target is kept for hyperlinks alone, as text for the link's address. Other
        // kinds, a linked picture for instance, are reported and left out.
        if (relationship->GetAttribute("TargetMode") == "External") {
            // Links may point anywhere; nothing is ever fetched through them.
            if (relationship->GetAttribute("Type").EndsWith("/hyperlink"))
                m_relationships[part + ":" + id] = target;
            else
                AddLogMessage(wxString::Format(_("The linked file %s was not imported: it is outside the document."),
                                               target.Left(256)));
            continue;
        }
        wxString name;
        // A target with a leading slash counts from the top of the package, any other from the
        // folder of the part that owns the relationship: "media/image1.png" in "word" becomes
        // "word/media/image1.png".
        const wxString joined = target.StartsWith("/") ? target.Mid(1) : (folder.empty() ? target : folder + "/" + target);
        // A colon points to a scheme or a drive, not to an entry. The rest is normalised after
        // joining, because whether ".." leads out of the package depends on the folder it starts
        // from.
        if (target.Contains(":") || !CheckedZipReader::NormaliseEntryName(joined, name)) {
            AddLogMessage(wxString::Format(_("The reference %s was ignored: it leads outside the document."),
                                           target.Left(256)));
            continue;
        }
        m_relationships[part + ":" + id] = name;
    }
    return true;
}

// Word keeps a document's sources in a custom XML part beside whatever other data stores the
// document has; only a source list counts. One that cannot be read costs its sources, not the
// document.
void wxRichTextDOCXHandler::ReadSourceLists()
{
    wxString messages;
    for (const CheckedZipEntry& entry : m_package->GetEntries()) {
        const wxString& name = entry.m_name;
        // Takes files directly in "customXml" and none from its subfolders: "customXml/item1.xml"
        // passes, while "customXml/_rels/item1.xml.rels" fails by its folder.
        if (PartFolder(name) != "customXml" || !name.Lower().EndsWith(".xml"))
            continue;
        SafeXmlDocument sources;
        if (!ReadPart(name, sources, false, false)) {
            if (!m_error.empty())
                AddLogMessage(m_error);
            // The error has gone into the log and must not linger: ReadPart leaves m_error alone
            // when an optional part is absent, and a later caller would take the old text for its
            // own failure.
            m_error.clear();
            continue;
        }
        if (!sources.GetRoot() || sources.GetRoot()->GetName() != "b:Sources")
            continue;
        // Made with the first source list found, so a document without one has no database at all.
        // Several lists go into the same one.
        if (!m_citations) {
            m_citations = std::make_unique<wxRichTextBibRefDB>();
            m_citations->GetTemplate().SetDefaults();
        }
        ImportWordSources(*m_citations, sources, messages);
    }
    if (!messages.empty())
        AddLogMessage(messages);
    // A list without usable entries is treated like no list, so TakeCitationDatabase gives null
    // and not an empty database.
    if (m_citations && m_citations->GetCount() == 0)
        m_citations.reset();
}

// Properties are a convenience: if they are missing or damaged the error is cleared and the import
// goes on without them.
void wxRichTextDOCXHandler::ReadCoreProperties(const wxString& entryName)
{
    SafeXmlDocument document;
    if (!ReadPart(entryName, document, false)) {
        m_error.clear();
        return;
    }
    m_metadata.ReadDocxCoreProperties(document.GetRoot());
    // Word rarely names the language here; a document that does not leaves it unknown rather than
    // the record's default.
    m_metadata.m_language = m_metadata.m_detailedProperties.GetValue("dc:language", "Value").Left(256);
}

// As with the core properties, a failure here costs the custom properties and nothing else.
void wxRichTextDOCXHandler::ReadCustomProperties(const wxString& entryName)
{
    SafeXmlDocument document;
    if (!ReadPart(entryName, document, false)) {
        m_error.clear();
        return;
    }
    ReadDocxCustomProperties(m_metadata, document.GetRoot());
}

// Fills the font and colour tables that styles and runs look up later. It may run several times
// when the package holds several themes; a later one replaces the colours of the same name and
// decides m_fontScheme.
void wxRichTextDOCXHandler::ReadTheme(const SafeXmlNode* root)
{
    if (!root || root->GetName() != "a:theme")
        return;
    if (const SafeXmlNode* fonts = FindChild("a:fontScheme", FindChild("a:themeElements", root))) {
        m_fontScheme = fonts->GetAttribute("name").Left(256);
        // The faces are filed under the scheme's name, the same key ApplyThemeFonts uses. An empty
        // typeface is not stored, so the lookup there finds nothing instead of an empty face name.
        const wxString major = GetChildAttribute("a:latin", "typeface", FindChild("a:majorFont", fonts)).Left(256);
        const wxString minor = GetChildAttribute("a:latin", "typeface", FindChild("a:minorFont", fonts)).Left(256);
        if (!major.empty())
            m_majorFonts[m_fontScheme] = major;
        if (!minor.empty())
            m_minorFonts[m_fontScheme] = minor;
    }
    const SafeXmlNode* scheme = FindChild("a:clrScheme", FindChild("a:themeElements", root));
    if (!scheme)
        return;
    for (SafeXmlNode* slot = scheme->GetFirstChild(); slot; slot = slot->GetNext()) {
        if (!slot->IsElement())
            continue;
        // A slot holds either a fixed colour or a system colour. For the latter the value the
        // writer last saw is taken, so the result does not depend on the machine that reads the
        // file.
        wxString value = GetChildAttribute("a:srgbClr", "val", slot);
        if (value.empty())
            value = GetChildAttribute("a:sysClr", "lastClr", slot);
        wxColour colour;
        // Only a value that can be parsed is stored, under the slot's name without its prefix:
        // "a:accent1" becomes "accent1". GetThemeColour can therefore ignore the result of its own
        // parsing.
        if (ParseHexColour(value, colour))
            m_themeColours[slot->GetName().AfterFirst(':')] = value;
    }
}

// Gives an invalid colour when the slot is empty or the theme lacks it; the callers take that as
// "no theme colour" and fall back or leave the attribute unset.
wxColour wxRichTextDOCXHandler::GetThemeColour(const wxString& slot) const
{
    // The text of a document and the theme name the same slots differently: "text1" in a run is
    // "dk1" in the theme. Names missing from this table, such as "accent1", are alike in both and
    // pass through unchanged.
    static const std::pair<const char*, const char*> kWordNames[] = {
        {"text1", "dk1"},      {"background1", "lt1"}, {"text2", "dk2"},
        {"background2", "lt2"}, {"dark1", "dk1"},       {"light1", "lt1"},
        {"dark2", "dk2"},      {"light2", "lt2"},      {"hyperlink", "hlink"},
        {"followedHyperlink", "folHlink"}};
    wxString name = slot;
    for (const auto& [word, theme] : kWordNames)
        if (slot == word)
            name = theme;
    const auto found = m_themeColours.find(name);
    wxColour colour;
    if (found != m_themeColours.end())
        ParseHexColour(found->second, colour);
    return colour;
}

wxColour wxRichTextDOCXHandler::ThemeColourWithTint(const wxString& slot, const wxString& tint,
                                                    const wxString& shade) const
{
    return ApplyTintAndShade(GetThemeColour(slot), tint, shade);
}

// An invalid colour means no shading, and callers must test for it before setting a background.
wxColour wxRichTextDOCXHandler::ReadShading(const SafeXmlNode* shading) const
{
    if (!shading)
        return wxColour();
    wxColour colour;
    const wxString fill = shading->GetAttribute("w:fill");
    // A plain fill wins over the theme here, the other way round from w:color in
    // ReadRunProperties. "auto" is no colour and lets the theme fill have its say; a fill that
    // cannot be parsed gives no shading and does not fall back.
    if (!fill.empty() && fill != "auto") {
        ParseHexColour(fill, colour);
        return colour;
    }
    const wxString themeFill = shading->GetAttribute("w:themeFill");
    if (themeFill.empty())
        return colour;
    return ApplyTintAndShade(GetThemeColour(themeFill), shading->GetAttribute("w:themeFillTint"),
                             shading->GetAttribute("w:themeFillShade"));
}

// Adds what the element names to the attributes and leaves the others alone, so the caller decides
// what a run starts from: nothing for a style, the link's attributes for a run within a link. A
// null element changes nothing, and unknown properties are passed over without a message.
void wxRichTextDOCXHandler::ReadRunProperties(const SafeXmlNode* rPr, wxRichTextAttr& attributes)
{
    if (!rPr)
        return;
    for (SafeXmlNode* property = rPr->GetFirstChild(); property; property = property->GetNext()) {
        const wxString& name = property->GetName();
        const wxString value = property->GetAttribute("w:val");
        // Bold and italic are set in both directions, so that a run can turn off what its style
        // turned on. The underline is no toggle: without a value it is off, and any value but the
        // ones IsOff knows gives a plain underline.
        if (name == "w:b")
            attributes.SetFontWeight(ToggleOn(property) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        else if (name == "w:i")
            attributes.SetFontStyle(ToggleOn(property) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
        else if (name == "w:u")
            attributes.SetFontUnderlined(!value.empty() && !IsOff(value));
        else if (name == "w:strike" || name == "w:dstrike") {
            // The flags say which effects these attributes decide, the effects say how. Raising
            // the flag while clearing the effect is what lets "off" override a style; without the
            // flag it would read as "not stated".
            attributes.SetTextEffectFlags(attributes.GetTextEffectFlags() | wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
            attributes.SetTextEffects(ToggleOn(property)
                                          ? (attributes.GetTextEffects() | wxTEXT_ATTR_EFFECT_STRIKETHROUGH)
                                          : (attributes.GetTextEffects() & ~wxTEXT_ATTR_EFFECT_STRIKETHROUGH));
        } else if (name == "w:smallCaps" || name == "w:caps") {
            const int effect = name == "w:caps" ? wxTEXT_ATTR_EFFECT_CAPITALS : wxTEXT_ATTR_EFFECT_SMALL_CAPITALS;
            // Both kinds of capitals share the two bit sets with the strike-through and the
            // scripts, so the bits already there are carried over and just this one is changed.
            attributes.SetTextEffectFlags(attributes.GetTextEffectFlags() | effect);
            attributes.SetTextEffects(ToggleOn(property) ? (attributes.GetTextEffects() | effect)
                                                         : (attributes.GetTextEffects() & ~effect));
        } else if (name == "w:vertAlign") {
            // Superscript and subscript exclude each other, so both bits are cleared before one is
            // set. Both flags are raised in any case, so that "baseline" takes away the script
            // position a style gave.
            const int both = wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT;
            int effects = attributes.GetTextEffects() & ~both;
            if (value == "superscript")
                effects |= wxTEXT_ATTR_EFFECT_SUPERSCRIPT;
            else if (value == "subscript")
                effects |= wxTEXT_ATTR_EFFECT_SUBSCRIPT;
            attributes.SetTextEffectFlags(attributes.GetTextEffectFlags() | both);
            attributes.SetTextEffects(effects);
        } else if (name == "w:sz") {
            // Half-points; a size no page shows is no size.
            const long half = ToNumber(value, -1);
            // Odd sizes are rounded up to whole points: 23 half-points become 12. The range admits
            // 1 to 1638 points, and the -1 for an unreadable value falls below it.
            if (half >= 2 && half <= 3276)
                attributes.SetFontSize(int((half + 1) / 2));
        } else if (name == "w:color") {
            // A theme colour wins over the value Word keeps beside it for older readers.
            wxColour colour = ApplyTintAndShade(GetThemeColour(property->GetAttribute("w:themeColor")),
                                                property->GetAttribute("w:themeTint"),
                                                property->GetAttribute("w:themeShade"));
            // The value is parsed only when the theme gave no valid colour. If both fail, as for
            // "auto" without a theme colour, the text colour is left unset and the style's shows
            // through.
            if (colour.IsOk() || ParseHexColour(value, colour))
                attributes.SetTextColour(colour);
        } else if (name == "w:highlight") {
            wxColour colour;
            // Highlight and shading both set the one background a run has, so when a run carries
            // both, the later in the file wins.
            if (HighlightColour(value, colour))
                attributes.SetBackgroundColour(colour);
        } else if (name == "w:shd") {
            const wxColour colour = ReadShading(property);
            if (colour.IsOk())
                attributes.SetBackgroundColour(colour);
        } else if (name == "w:rFonts") {
            // The first of the two that is filled in names the face, since a run has a single one
            // here. Faces given only by reference to the theme are not read at this point;
            // ApplyThemeFonts deals with those of styles.
            for (const char* attribute : {"w:ascii", "w:hAnsi"}) {
                const wxString face = property->GetAttribute(attribute);
                if (!face.empty()) {
                    attributes.SetFontFaceName(face.Left(256));
                    break;
                }
            }
        } else if (name == "w:rStyle") {
            // An id the styles part does not define is kept as the name itself, so that the
            // reference is not lost.
            const wxString mapped = GetMappedName(value);
            if (!value.empty())
                attributes.SetCharacterStyleName(mapped.empty() ? value.Left(256) : mapped);
        }
    }
}

// Works like ReadRunProperties: it adds to the attributes, ignores what it does not know and does
// nothing for a null element. Numbering, frames and section properties are left to
// ImportParagraph.
void wxRichTextDOCXHandler::ReadParagraphProperties(const SafeXmlNode* pPr, wxRichTextAttr& attributes)
{
    if (!pPr)
        return;
    for (SafeXmlNode* property = pPr->GetFirstChild(); property; property = property->GetNext()) {
        const wxString& name = property->GetName();
        const wxString value = property->GetAttribute("w:val");
        // "both" is Word's word for justified text; "start" and "end" are read as left and right.
        // An unknown value leaves the alignment unset.
        if (name == "w:jc") {
            if (value == "center")
                attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
            else if (value == "right" || value == "end")
                attributes.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
            else if (value == "both" || value == "distribute")
                attributes.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED);
            else if (value == "left" || value == "start")
                attributes.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
        } else if (name == "w:ind") {
            // A left indent of 720 with 360 hanging gives left = 127 and first = -63, hence
            // SetLeftIndent(64, 63): the first line stands at 64 and the others at 64 + 63 = 127.
            // With 360 as firstLine instead it is SetLeftIndent(190, -63), which brings the others
            // back to 127.
            int left = 0;
            int first = 0;
            const bool hasLeft = TwipsToTenthsMM(property->GetAttribute("w:left", property->GetAttribute("w:start")), left);
            int hanging = 0;
            // A hanging indent wins over a first-line indent when both are given, and is the same
            // measure with its sign turned.
            if (TwipsToTenthsMM(property->GetAttribute("w:hanging"), hanging))
                first = -hanging;
            else
                TwipsToTenthsMM(property->GetAttribute("w:firstLine"), first);
            // The rich-text left indent is that of the first line; the rest follow by the sub-indent.
            if (hasLeft || first != 0)
                attributes.SetLeftIndent(left + first, -first);
            int right = 0;
            if (TwipsToTenthsMM(property->GetAttribute("w:right", property->GetAttribute("w:end")), right))
                attributes.SetRightIndent(right);
        } else if (name == "w:spacing") {
            int tenths = 0;
            // A failed conversion leaves the old number in the variable, so the result is tested
            // before the value. Negative distances are not taken over.
            if (TwipsToTenthsMM(property->GetAttribute("w:before"), tenths) && tenths >= 0)
                attributes.SetParagraphSpacingBefore(tenths);
            if (TwipsToTenthsMM(property->GetAttribute("w:after"), tenths) && tenths >= 0)
                attributes.SetParagraphSpacingAfter(tenths);
            // In the automatic rule a line value of 360 gives 360 * 10 / 240 = 15, one and a half
            // lines. Under any other rule the value is a height and not a multiple, and is not
            // converted.
            const long line = ToNumber(property->GetAttribute("w:line"), -1);
            const wxString rule = property->GetAttribute("w:lineRule", "auto");
            // In the automatic rule 240 is a single line; the rich-text unit is tenths of a line.
            if (rule == "auto" && line > 0 && line <= 2400)
                attributes.SetLineSpacing(int(line * 10 / 240));
        } else if (name == "w:shd") {
            const wxColour colour = ReadShading(property);
            if (colour.IsOk())
                attributes.SetBackgroundColour(colour);
        } else if (name == "w:pageBreakBefore") {
            // Only "on" is recorded; a value that turns the break off leaves the attributes as
            // they were.
            if (ToggleOn(property))
                attributes.SetPageBreak(true);
        } else if (name == "w:outlineLvl") {
            const long level = ToNumber(value, -1);
            // Word counts outline levels from 0 and the rich-text side from 1, so 0 becomes 1 and
            // 8 becomes 9. Word's 9 stands for body text and sets no level.
            if (level >= 0 && level <= 8)
                attributes.SetOutlineLevel(int(level) + 1);
        }
    }
}

// Runs once for each styles part. The first gives the document's defaults as well; a later one
// merely adds styles whose ids are still unknown. The theme must have been read before, as the run
// properties resolve its colours at once.
void wxRichTextDOCXHandler::ReadStyles(SafeXmlNode* root, bool firstPart)
{
    if (!root)
        return;
    if (firstPart) {
        wxArrayString path;
        for (const char* name : {"w:styles", "w:docDefaults", "w:rPrDefault", "w:rPr"})
            path.Add(name);
        ReadRunProperties(FindNodeByPath(path, root), m_defaultAttributes);
        // The same path is used again with its last two names changed, now leading to the
        // paragraph defaults.
        path[2] = "w:pPrDefault";
        path[3] = "w:pPr";
        ReadParagraphProperties(FindNodeByPath(path, root), m_defaultAttributes);
    }
    for (SafeXmlNode* element : root->FindChildren("w:style")) {
        StyleRecord record;
        record.m_id = element->GetAttribute("w:styleId").Left(256);
        // The first definition of an id wins, within one part and across the parts, so that the
        // order in which DoLoadFile reads them decides.
        if (record.m_id.empty() || m_styles.count(record.m_id))
            continue;
        record.m_type = element->GetAttribute("w:type", "paragraph");
        wxString name = GetChildAttribute("w:name", "w:val", element).Left(256);
        // A style without a name goes by its id. The name is what the sheet, the paragraphs and
        // the base styles use from here on, so they must all get it through GetMappedName.
        record.m_name = DisplayStyleName(name.empty() ? record.m_id : name);
        record.m_basedOn = GetChildAttribute("w:basedOn", "w:val", element).Left(256);
        ReadRunProperties(FindChild("w:rPr", element), record.m_runAttributes);
        const SafeXmlNode* pPr = FindChild("w:pPr", element);
        ReadParagraphProperties(pPr, record.m_paragraphAttributes);
        if (record.m_type == "paragraph")
            RecordStyleIndents(record.m_name, FindChild("w:ind", pPr));
        if (const SafeXmlNode* numPr = FindChild("w:numPr", pPr)) {
            // The level is held between 0 and 100 before it is narrowed to int. One above 9 is
            // kept on purpose: ImportParagraph takes such a paragraph out of the list and says so
            // in the log.
            record.m_numberingId = GetChildAttribute("w:numId", "w:val", numPr).Left(64);
            record.m_numberingLevel =
                int(std::clamp(ToNumber(GetChildAttribute("w:ilvl", "w:val", numPr), 0), 0L, 100L));
        }
        // Word's built-in headings carry their level in the name when the styles part leaves it out.
        if (record.m_paragraphAttributes.HasOutlineLevel())
            record.m_outlineLevel = record.m_paragraphAttributes.GetOutlineLevel();
        else if (record.m_name.StartsWith("Heading ")) {
            // "Heading 3" has its digit at position 8, after the word and the space. A name such
            // as "Heading Small" gives -1 and gets no level.
            const long level = ToNumber(record.m_name.Mid(8), -1);
            if (level >= 1 && level <= 9) {
                record.m_outlineLevel = int(level);
                record.m_paragraphAttributes.SetOutlineLevel(int(level));
            }
        }
        if (record.m_type == "table")
            ReadTableStyle(element, record.m_id, record.m_name);
        // A theme face such as "majorHAnsi" is no face name, so the style is remembered here and
        // gets the heading face from ApplyThemeFonts once it is in the sheet.
        if (record.m_type == "paragraph" &&
            GetChildAttribute("w:rFonts", "w:asciiTheme", FindChild("w:rPr", element)).Contains("major"))
            m_majorFontStyles.Add(record.m_id);
        if (record.m_type == "paragraph" && FindChild("w:contextualSpacing", pPr) &&
            ToggleOn(FindChild("w:contextualSpacing", pPr)))
            m_contextualSpacingStyles.Add(record.m_name);
        // Paragraphs that name no style take this one in ImportParagraph. If several claim to be
        // the default, the last one read stays.
        if (record.m_type == "paragraph" && element->GetAttribute("w:default") == "1")
            m_defaultParagraphStyleId = record.m_id;
        m_styleIdMap[record.m_id] = record.m_name;
        // The map has an order of its own, so the file's order is kept beside it, for
        // AddStylesToSheet to add the styles in the same sequence.
        m_styleOrder.push_back(record.m_id);
        m_styles[record.m_id] = record;
    }
}

// Goes from the numbering a paragraph names to the abstract definition behind it, then to the list
// style made from that. An empty result means the paragraph gets no number.
wxString wxRichTextDOCXHandler::ListStyleNameFor(const wxString& numberingId) const
{
    const auto abstract = m_abstractNumIds.find(numberingId);
    if (abstract == m_abstractNumIds.end())
        return wxString();
    // A definition that made no list style (one linked to a numbering style the file lacks) numbers nothing.
    return GetMappedName(abstract->second + " _list");
}

// Runs after all styles parts are read, because a style may be based on one defined further down
// and its base is looked up by name here. Table and numbering styles are passed over.
void wxRichTextDOCXHandler::AddStylesToSheet()
{
    wxRichTextStyleSheet* sheet = m_buffer->GetStyleSheet();
    if (!sheet)
        return;
    const auto baseName = [this](const StyleRecord& record) {
        return record.m_basedOn.empty() ? wxString() : GetMappedName(record.m_basedOn);
    };
    for (const wxString& id : m_styleOrder) {
        const StyleRecord& record = m_styles[id];
        if (record.m_type == "paragraph") {
            // A style the sheet already has under that name is kept and the document's version
            // dropped. The second argument keeps the search to this sheet, without any linked to
            // it.
            if (sheet->FindParagraphStyle(record.m_name, false))
                continue;
            auto* style = new wxRichTextParagraphStyleDefinition(record.m_name);
            // Unless the sheet's own defaults are to hold them, the document's defaults live in the
            // styles that have no base, so that every paragraph of the document shows them whatever
            // sheet it later joins.
            wxRichTextAttr attributes =
                record.m_basedOn.empty() && !m_keepDefaultsInStyleSheet ? m_defaultAttributes : wxRichTextAttr();
            // Later calls override earlier ones, so the document's defaults have to be in place
            // before the style's own paragraph and run formatting goes on top.
            attributes.Apply(record.m_paragraphAttributes);
            attributes.Apply(record.m_runAttributes);
            style->SetStyle(attributes);
            style->SetBaseStyle(baseName(record));
            // The sheet owns the definition from here on and deletes it.
            sheet->AddParagraphStyle(style);
        } else if (record.m_type == "character") {
            // "Default Paragraph Font" is Word's name for no character style at all, so it does
            // not go into the sheet.
            if (sheet->FindCharacterStyle(record.m_name, false) || record.m_name == "Default Paragraph Font")
                continue;
            auto* style = new wxRichTextCharacterStyleDefinition(record.m_name);
            style->SetStyle(record.m_runAttributes);
            style->SetBaseStyle(baseName(record));
            sheet->AddCharacterStyle(style);
        }
    }
}

// Has to be called twice: with true before the styles go into the sheet, so that the default face
// reaches those without a base, and with false afterwards, since it then changes definitions that
// must already be there.
void wxRichTextDOCXHandler::ApplyThemeFonts(bool defaultsOnly)
{
    const auto major = m_majorFonts.find(m_fontScheme);
    const auto minor = m_minorFonts.find(m_fontScheme);
    if (defaultsOnly) {
        // A face named in the document's defaults wins over the theme's body face.
        if (!m_defaultAttributes.HasFontFaceName() && minor != m_minorFonts.end())
            m_defaultAttributes.SetFontFaceName(minor->second);
        return;
    }
    wxRichTextStyleSheet* sheet = m_buffer->GetStyleSheet();
    if (!sheet || major == m_majorFonts.end())
        return;
    for (const wxString& id : m_majorFontStyles) {
        // A face of its own, or of a style it is based on, wins: Word takes the theme's only where
        // none is given. A chain of base styles that loops ends after as many steps as there are styles.
        bool ownFace = false;
        // The post-increment bounds the walk up the chain of base styles. The assignment within
        // the condition is meant: it both records that a face was found and ends the loop.
        size_t steps = 0;
        for (auto record = m_styles.find(id); record != m_styles.end() && steps++ <= m_styles.size();
             record = m_styles.find(record->second.m_basedOn))
            if ((ownFace = record->second.m_runAttributes.HasFontFaceName()))
                break;
        wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(GetMappedName(id), false);
        if (style && !ownFace)
            style->GetStyle().SetFontFaceName(major->second);
    }
}

// Each element name is logged once per import, however often it occurs, or a long document would
// fill the log with one message.
void wxRichTextDOCXHandler::ReportElement(const wxString& name)
{
    if (m_reportedNames.Index(name) != wxNOT_FOUND)
        return;
    m_reportedNames.Add(name);
    AddLogMessage(wxString::Format(_("The element %s was not imported."), name.Left(256)));
}

// The order of the steps matters: relationships before anything that follows an id, the theme
// before the styles, the styles before the sheet is filled, and notes and sources before the body.
// On false m_error holds the reason, unless the progress notifier stopped the import. The buffer
// has been cleared by then, so its former content is gone even when the load fails.
bool wxRichTextDOCXHandler::DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream)
{
    ResetImportState();
    m_metadata = wxRichTextDocumentMetadata();
    m_metadata.m_language.clear();
    m_buffer = buffer;
    buffer->Clear();
    m_substitutedFaces.clear();
    // Notes the names the sheet holds before the import adds its own; afterwards old and new could
    // not be told apart. The letter keeps a paragraph style and a character style of the same name
    // separate.
    m_earlierStyles.clear();
    if (const wxRichTextStyleSheet* sheet = buffer->GetStyleSheet()) {
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
            m_earlierStyles.emplace('p', sheet->GetParagraphStyle(i)->GetName());
        for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
            m_earlierStyles.emplace('c', sheet->GetCharacterStyle(i)->GetName());
        for (size_t i = 0; i < sheet->GetListStyleCount(); ++i)
            m_earlierStyles.emplace('l', sheet->GetListStyle(i)->GetName());
        for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i)
            m_earlierStyles.emplace('b', sheet->GetBoxStyle(i)->GetName());
    }
    CheckedZipReader package;
    // The member points to a local object. The guard below is declared after it and so is
    // destroyed first, which sets the pointer back to null on every way out before the reader
    // goes.
    m_package = &package;
    struct PackageRelease
    {
        CheckedZipReader*& package;
        ~PackageRelease() { package = nullptr; }
    } release{m_package};

    const wxString shown = m_sourcePath.empty() ? _("the Word document") : wxFileName(m_sourcePath).GetFullName();
    if (!package.Open(stream, shown)) {
        m_error = package.GetError();
        return false;
    }
    // These two entries are in every Word package, so a zip file of another kind ends here with a
    // clear message.
    if (package.FindEntry("[Content_Types].xml") < 0)
        return Refuse(_("it is not a Word document (it has no list of content types)"));
    if (package.FindEntry("_rels/.rels") < 0)
        return Refuse(_("it is not a Word document (it has no relationships)"));
    if (!UpdateProgress(_("Reading the document")))
        return false;

    // The package's own relationships name the main document; it must be a part of the package.
    SafeXmlDocument rootRels;
    if (!ReadPart("_rels/.rels", rootRels, true))
        return false;
    wxString mainPart;
    for (SafeXmlNode* relationship : rootRels.GetRoot()->FindChildren("Relationship")) {
        // The type is compared by its ending, because its beginning differs between the variants
        // of the format. The first match counts and ends the search.
        if (!relationship->GetAttribute("Type").EndsWith("/officeDocument"))
            continue;
        const wxString target = relationship->GetAttribute("Target");
        wxString name;
        // The main part must be an entry of this package. An external target, one with a colon or
        // one that climbs out is refused outright, as without it there is nothing to import.
        if (relationship->GetAttribute("TargetMode") == "External" || target.Contains(":") ||
            !CheckedZipReader::NormaliseEntryName(target.StartsWith("/") ? target.Mid(1) : target, name))
            return Refuse(_("its main part lies outside the document"));
        mainPart = name;
        break;
    }
    if (mainPart.empty())
        return Refuse(_("it names no main document part"));
    if (package.FindEntry(mainPart) < 0)
        return Refuse(wxString::Format(_("it has no part %s"), mainPart));

    // The other parts are looked for beside the main one: for "word/document.xml" the prefix is
    // "word/", and for a main part at the top of the package it is empty.
    const wxString folder = PartFolder(mainPart);
    const wxString prefix = folder.empty() ? wxString() : folder + "/";
    // The 6 is the length of "_rels/": what follows it must hold no further slash, so
    // relationships in deeper folders are not read. One that is there but unreadable ends the
    // import.
    for (const CheckedZipEntry& entry : package.GetEntries())
        if (entry.m_name.StartsWith(prefix + "_rels/") && entry.m_name.EndsWith(".rels") &&
            !entry.m_name.Mid(prefix.length() + 6).Contains("/"))
            if (!ReadRelationships(entry.m_name) && !m_error.empty())
                return false;
    // The usual place is tried first, then a file of the same name beside the main part.
    ReadCoreProperties(package.FindEntry("docProps/core.xml") >= 0 ? wxString("docProps/core.xml")
                                                                      : prefix + "core.xml");
    ReadCustomProperties(package.FindEntry("docProps/custom.xml") >= 0 ? wxString("docProps/custom.xml")
                                                                          : prefix + "custom.xml");

    // The theme first: styles name its colours.
    for (const CheckedZipEntry& entry : package.GetEntries())
        if (entry.m_name.StartsWith(prefix + "theme/") && entry.m_name.EndsWith(".xml")) {
            SafeXmlDocument theme;
            if (ReadPart(entry.m_name, theme, false))
                ReadTheme(theme.GetRoot());
            else if (!m_error.empty())
                return false;
        }
    // "styles.xml" comes first, so its definitions win and the second part just fills gaps. Either
    // may be missing, but a damaged one ends the import.
    for (const char* part : {"styles.xml", "stylesWithEffects.xml"}) {
        SafeXmlDocument styles;
        if (ReadPart(prefix + part, styles, false))
            ReadStyles(styles.GetRoot(), wxString(part) == "styles.xml");
        else if (!m_error.empty())
            return false;
    }
    {
        // The block limits the life of the parsed part: its tree is freed before the next one, and
        // in the end the body, is loaded.
        SafeXmlDocument numbering;
        if (ReadPart(prefix + "numbering.xml", numbering, false))
            ReadNumbering(numbering.GetRoot());
        else if (!m_error.empty())
            return false;
    }
    SubstituteThemeFonts();
    // The two calls frame AddStylesToSheet: the default face has to be known before it copies the
    // defaults into the styles, the heading face can be set only on styles that are in the sheet.
    ApplyThemeFonts(true);
    AddStylesToSheet();
    ApplyThemeFonts(false);
    CompleteInheritedIndents();
    {
        SafeXmlDocument settings;
        if (ReadPart(prefix + "settings.xml", settings, false))
            ReadSettings(settings.GetRoot());
        else if (!m_error.empty())
            return false;
    }
    // Before the notes and the body: their citations take their entries from it.
    ReadSourceLists();
    // The notes are read before the body, whose references lead to them.
    if (!ReadNotesAndComments(prefix))
        return false;

    SafeXmlDocument document;
    if (!ReadPart(mainPart, document, true))
        return false;
    if (!UpdateProgress(_("Parsing content")))
        return false;
    // Set just before the body is walked, since GetRelationshipTarget looks up the ids under this
    // part's name.
    m_currentPart = mainPart.AfterLast('/');
    wxArrayString path;
    path.Add("w:document");
    path.Add("w:body");
    SafeXmlNode* body = FindNodeByPath(path, document.GetRoot());
    if (!body)
        return Refuse(_("its main part holds no document body"));
    // ImportElements may change the pointer it is given, so it gets a local variable and not the
    // parameter. Depth 1 marks the level of the body, on which the handling of page breaks
    // depends.
    wxRichTextCompositeObject* container = buffer;
    if (!ImportElements(body, container, 1, nullptr))
        return false;

    // A document with an empty body still leaves one paragraph, so the buffer is never without a
    // place for text.
    if (buffer->GetChildCount() == 0)
        buffer->AddParagraph(wxString());
    PostProcess();
    return true;
}

// Sends each child to its importer and descends into wrappers such as w:sdt. The container is a
// paragraph while its contents are read, else a box or the buffer. It is passed by reference,
// because a centred drawing can end a paragraph and what follows belongs to the next one. Of
// mc:AlternateContent the fallback is read and the choice skipped, so the content does not appear
// twice; deleted and moved-away text is skipped too. False ends the whole import.
bool wxRichTextDOCXHandler::ImportElements(SafeXmlNode* parent, wxRichTextCompositeObject*& container, int depth,
                                           const wxRichTextAttr* inherited)
{
    for (SafeXmlNode* child = parent->GetFirstChild(); child; child = child->GetNext()) {
        if (!child->IsElement())
            continue;
        const wxString& name = child->GetName();
        if (name == "w:p") {
            if (!ImportParagraph(child, container, depth))
                return false;
        } else if (name == "w:r" || name == "w:hyperlink") {
            auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
            // A run or link with no paragraph around it has no place for its text and is passed
            // over.
            if (paragraph && name == "w:r") {
                if (!ImportRun(child, paragraph, inherited ? *inherited : wxRichTextAttr()))
                    return false;
                // A centred drawing ended the paragraph: the rest goes to the one it started.
                if (m_continuation)
                    container = m_continuation;
                // Cleared after every run, or a later one would be moved to a paragraph that is
                // not its own.
                m_continuation = nullptr;
            } else if (paragraph) {
                wxString target = child->GetAttribute("w:anchor");
                // An anchor names a bookmark, under the name the bookmark was given here.
                target = target.empty() ? GetRelationshipTarget(child->GetAttribute("r:id"))
                                        : "#" + MakeSafeName(target);
                // The link's address travels down as an attribute, so the runs inside need not
                // know that they are in a link. A copy is changed, as the siblings after the link
                // share the inherited attributes.
                wxRichTextAttr linked = inherited ? *inherited : wxRichTextAttr();
                if (!target.empty())
                    linked.SetURL(target.Left(4096));
                m_hyperlinkStack.Add(target);
                const bool ok = ImportElements(child, container, depth + 1, &linked);
                // Taken off before the result is looked at, so that the stack is balanced on
                // failure as well.
                m_hyperlinkStack.RemoveAt(m_hyperlinkStack.size() - 1);
                if (!ok)
                    return false;
            }
        } else if (name == "w:tbl") {
            if (!ImportTable(child, container, depth))
                return false;
        } else if (name == "w:tr" || name == "w:tc" || name == "w:ins" || name == "w:smartTag" ||
                   name == "w:customXml" || name == "w:sdt" || name == "w:sdtContent" || name == "w:fldSimple" ||
                   name == "w:moveTo" || name == "w:dir" || name == "w:bdo" || name == "mc:AlternateContent" ||
                   name == "mc:Fallback") {
            // Rows and cells met here belong to a table too deep or too large to keep: their
            // paragraphs follow one another.
            if (!ImportElements(child, container, name == "w:ins" ? depth : depth + 1, inherited))
                return false;
        } else if (name == "w:bookmarkStart") {
            StartBookmark(child, container);
        } else if (name == "w:bookmarkEnd") {
            EndBookmark(child, container);
        } else if (name == "w:commentRangeStart" || name == "w:commentRangeEnd") {
            ImportCommentRange(child, container, name == "w:commentRangeStart");
        } else if (name == "w:sectPr" && parent->GetName() == "w:body") {
            // Properties directly in the body are those of the last section. Earlier sections keep
            // theirs in the paragraph that ends them, where ImportParagraph reads them.
            ApplySectionProperties(child, container, nullptr);
        } else if (name == "w:pPr" || name == "w:rPr" || name == "w:sectPr" || name == "w:proofErr" ||
                   name == "w:del" || name == "w:moveFrom" ||
                   name == "w:permStart" || name == "w:permEnd" || name == "w:tblPr" || name == "w:tblGrid" ||
                   name == "w:trPr" || name == "w:tcPr" || name == "w:sdtPr" || name == "w:sdtEndPr" || name == "mc:Choice" ||
                   name == "w:tblPrEx" || name == "w:moveFromRangeStart" || name == "w:moveFromRangeEnd" ||
                   name == "w:moveToRangeStart" || name == "w:moveToRangeEnd" || name == "w:customXmlPr" ||
                   name == "w:smartTagPr" || name == "w:lastRenderedPageBreak" || name == "w:bookmark") {
            // Nothing here is text.
        } else {
            // Reached by names neither handled nor listed above as holding no text, so an element
            // that can be ignored belongs in that list to stay out of the log.
            ReportElement(name);
        }
    }
    return true;
}

// A bookmark inside a paragraph marks its place there; one between paragraphs marks the start of the
// next. Word's own "_GoBack" (where the writer last edited) and the "OLE_LINK" marks it leaves for
// pasted links are no places of the book.
void wxRichTextDOCXHandler::StartBookmark(const SafeXmlNode* element, wxRichTextCompositeObject* container)
{
    const wxString name = MakeSafeName(element->GetAttribute("w:name"));
    // The templates are needed to build a bookmark object; without them bookmarks are left out
    // altogether. The names compared here have been through MakeSafeName.
    if (!m_templates || name.empty() || name == "_GoBack" || name.Contains("OLE_LINK"))
        return;
    // Ranges and plain bookmarks share this limit, since both are entered in m_placedBookmarks.
    // The message is logged once.
    if (m_placedBookmarks.size() >= kMostBookmarks) {
        if (!m_bookmarkBudgetReported)
            AddLogMessage(wxString::Format(_("Bookmarks beyond the first %d were left out."), int(kMostBookmarks)));
        m_bookmarkBudgetReported = true;
        return;
    }
    const wxString id = element->GetAttribute("w:id").Left(64);
    const SafeXmlNode* next = element->GetNext();
    // Steps over text nodes, such as line breaks between the tags, which would hide that the end
    // follows at once.
    while (next && !next->IsElement())
        next = next->GetNext();
    // When the next element is the end with the same id, the bookmark encloses nothing and marks a
    // place, not a range.
    const bool empty = next && next->GetName() == "w:bookmarkEnd" && next->GetAttribute("w:id") == id;
    // Where references have ranges of their own, a bookmark around text marks that text; what no
    // reference names becomes a plain bookmark once the document is read.
    if (!empty && InReferenceMode() && m_openRanges.size() < kMostOpenRanges &&
        m_placedBookmarks.find(name) == m_placedBookmarks.end()) {
        wxImportBookmarkRecord* record = GetOrAddBookmarkRecord(m_referenceTable, name);
        if (!record)
            return;
        m_placedBookmarks.insert(name);
        // The end element carries the id and not the name, so the pair is kept until EndBookmark
        // finds it by the id.
        m_openRanges.emplace_back(id, name);
        record->m_kind = wxImportBookmarkRecord::kRange;
        if (auto* paragraph = wxDynamicCast(container, wxRichTextParagraph)) {
            record->m_startMarker = InsertRangeMarker(paragraph, name, name, true);
        } else {
            // Between paragraphs there is nothing yet to put a marker in; PlaceWaitingRanges does
            // it at the start of the next paragraph.
            record->m_pendingStart = true;
            m_waitingRanges.Add(name);
        }
        return;
    }
    // A name given twice (Word never does; a damaged file may) marks its first place only: links
    // lead there, and the book holds no two places of one name.
    if (!m_placedBookmarks.insert(name).second)
        return;
    // Reached by empty bookmarks, by those read outside reference mode and by those beyond the
    // limit on open ranges. Between paragraphs the name waits for ImportParagraph to place it.
    if (auto* paragraph = wxDynamicCast(container, wxRichTextParagraph))
        InsertBookmarkObject(m_templates, paragraph, name, nullptr);
    else
        m_pendingBookmarks.Add(name);
}

// Ranges need both the option and a template for references; if either is missing, bookmarks
// become plain ones.
bool wxRichTextDOCXHandler::InReferenceMode() const
{
    return m_importCrossReferences && FindRefTemplate();
}

// Completes a range begun by StartBookmark. Plain bookmarks never enter m_openRanges, so their
// ends find no match and are ignored. If an id is open twice, the earlier range closes first.
void wxRichTextDOCXHandler::EndBookmark(const SafeXmlNode* element, wxRichTextCompositeObject* container)
{
    const wxString id = element->GetAttribute("w:id").Left(64);
    const auto open = std::find_if(m_openRanges.begin(), m_openRanges.end(),
                                   [&id](const std::pair<wxString, wxString>& range) { return range.first == id; });
    if (open == m_openRanges.end())
        return;
    // Copied, not referred to, because the next line erases the entry that holds it.
    const wxString name = open->second;
    m_openRanges.erase(open);
    wxImportBookmarkRecord* record = FindBookmarkRecord(m_referenceTable, name);
    if (!record)
        return;
    // A start still waiting for its paragraph takes the end along, so that the end never comes first.
    if (record->m_pendingStart && !record->m_startMarker) {
        record->m_pendingEnd = true;
        return;
    }
    // Between paragraphs the range ends with the paragraph before.
    wxRichTextCompositeObject* holder = container;
    // Outside a paragraph the last child of the container is tried. If it is a paragraph, the end
    // goes in there, after its text.
    if (!wxDynamicCast(holder, wxRichTextParagraph) && holder && holder->GetChildCount() > 0)
        holder = wxDynamicCast(holder->GetChild(holder->GetChildCount() - 1), wxRichTextCompositeObject);
    if (auto* paragraph = wxDynamicCast(holder, wxRichTextParagraph)) {
        // A range that gets its end in this paragraph must have its start by then, so a missing
        // start marker is put in just before the end.
        if (!record->m_startMarker)
            record->m_startMarker = InsertRangeMarker(paragraph, name, name, true);
        record->m_endMarker = InsertRangeMarker(paragraph, name, name, false);
    } else {
        // Nothing suitable stands before, for instance because a table does, so the end waits for
        // the next paragraph. The name is entered once, or the range would be handled twice there.
        record->m_pendingEnd = true;
        if (m_waitingRanges.Index(name) == wxNOT_FOUND)
            m_waitingRanges.Add(name);
    }
}

// Ranges whose start or end came between paragraphs are marked at the start of the next one.
void wxRichTextDOCXHandler::PlaceWaitingRanges(wxRichTextParagraph* paragraph)
{
    // The start is placed before the end, so a range that began and ended between paragraphs gets
    // both markers side by side in the right order. ImportParagraph calls this before it reads the
    // contents, which is what puts the markers in front of the text.
    for (const wxString& name : m_waitingRanges) {
        wxImportBookmarkRecord* record = FindBookmarkRecord(m_referenceTable, name);
        if (!record)
            continue;
        if (record->m_pendingStart && !record->m_startMarker)
            record->m_startMarker = InsertRangeMarker(paragraph, name, name, true);
        record->m_pendingStart = false;
        if (record->m_pendingEnd && !record->m_endMarker)
            record->m_endMarker = InsertRangeMarker(paragraph, name, name, false);
        record->m_pendingEnd = false;
    }
    m_waitingRanges.clear();
}

// Works out style, numbering and direct formatting before the paragraph is made, then fills it
// through ImportElements. A true result does not mean a paragraph was added: one that holds just a
// page break leaves a mark for the next paragraph instead.
bool wxRichTextDOCXHandler::ImportParagraph(SafeXmlNode* element, wxRichTextCompositeObject*& container, int depth)
{
    wxRichTextCompositeObject* target = container;
    // A paragraph cannot hold another, so one met inside a paragraph is added to that paragraph's
    // parent.
    if (auto* outer = wxDynamicCast(target, wxRichTextParagraph))
        target = wxDynamicCast(outer->GetParent(), wxRichTextCompositeObject);
    if (!target)
        return true;

    bool hasBreak = false;
    int before = 0;
    int after = 0;
    CountContentAroundPageBreak(element, hasBreak, before, after);
    // Applies at body level alone, where the next paragraph takes up the break. Bookmarks still
    // waiting stay in their lists and go to that next paragraph too.
    if (hasBreak && before == 0 && after == 0 && depth == 1) {
        m_pendingPageBreak = true;
        return true;
    }
    // A break ahead of all content means the paragraph itself starts the page. ImportRun then
    // finds no text before the break and leaves the following paragraph alone.
    const bool breakFirst = hasBreak && before == 0;

    const SafeXmlNode* pPr = FindChild("w:pPr", element);
    wxRichTextAttr attributes;
    wxString styleId = GetChildAttribute("w:pStyle", "w:val", pPr);
    if (styleId.empty())
        styleId = m_defaultParagraphStyleId;
    wxString styleName = styleId.empty() ? wxString() : GetMappedName(styleId);
    if (styleName.empty() && !styleId.empty())
        styleName = styleId.Left(256);
    wxRichTextStyleSheet* sheet = m_buffer->GetStyleSheet();
    if (!styleName.empty()) {
        // A sheet without the style would leave the paragraph with a name that leads nowhere. The
        // blank style is added on first use, so the warning comes once per style.
        if (sheet && !sheet->FindParagraphStyle(styleName, false)) {
            auto* blank = new wxRichTextParagraphStyleDefinition(styleName);
            sheet->AddParagraphStyle(blank);
            AddLogMessage(wxString::Format(
                _("Warning: the style %s was used, but not defined in the document style sheet. A blank style has "
                  "been added to the style sheet, which you may need to edit after import."),
                styleName));
        }
        attributes.SetParagraphStyleName(styleName);
    }

    // Numbering: the paragraph's own, else that of its style or the styles it is based on.
    int level = -1;
    wxString numberingId;
    // A paragraph may name its level and leave the list to its style.
    bool ownLevel = false;
    if (const SafeXmlNode* numPr = FindChild("w:numPr", pPr)) {
        const wxString levelText = GetChildAttribute("w:ilvl", "w:val", numPr);
        ownLevel = !levelText.empty();
        // A level given without a list stays in force while the loop below looks for the list:
        // level 1 on a paragraph whose style names list 3 gives level 1 of list 3.
        level = int(ToNumber(levelText, 0));
        numberingId = GetChildAttribute("w:numId", "w:val", numPr).Left(64);
    }
    // A chain of base styles that loops back (hostile files have them) ends after as many steps as
    // there are styles.
    size_t steps = 0;
    for (wxString id = styleId; numberingId.empty() && !id.empty() && steps++ <= m_styles.size();) {
        const auto found = m_styles.find(id);
        if (found == m_styles.end())
            break;
        // The search ends at the first style that names a list. Its level is taken along unless
        // the paragraph named one itself.
        numberingId = found->second.m_numberingId;
        if (!ownLevel)
            level = found->second.m_numberingLevel;
        // A style based on itself ends the chain at once; longer loops are ended by the count of
        // steps.
        id = found->second.m_basedOn == id ? wxString() : found->second.m_basedOn;
    }
    // The id "0" is Word's way of taking a paragraph out of the list its style gives. It is not
    // empty, so it stops the search above and then gives no list here.
    const wxString listStyle = numberingId.empty() || numberingId == "0" ? wxString() : ListStyleNameFor(numberingId);

    // Kept apart from the other attributes at first, so that the list level's formatting can go on
    // before it and the indent can be struck out.
    wxRichTextAttr direct;
    ReadParagraphProperties(pPr, direct);
    if (!listStyle.empty() && level >= 0 && level <= 9) {
        wxRichTextListStyleDefinition* definition = sheet ? sheet->FindListStyle(listStyle, false) : nullptr;
        // The level's formatting is applied first and the direct formatting after it, so what the
        // paragraph says itself wins, apart from the left indent.
        if (definition)
            attributes.Apply(definition->GetCombinedStyleForLevel(level, sheet));
        attributes.SetListStyleName(listStyle);
        m_listedHeadings = m_listedHeadings || styleName.Matches("Heading *");
        int start = 1;
        // ListStyleNameFor has already found this numbering id, so the index operator adds no
        // empty entry to the map.
        const auto abstract = m_abstractLevels.find(m_abstractNumIds[numberingId]);
        if (abstract != m_abstractLevels.end())
            start = abstract->second[size_t(level)].m_start;
        const auto item = m_numberingItems.find(numberingId);
        // Advances the list's count, which is why it happens in this one place for each list
        // paragraph.
        attributes.SetBulletNumber(m_listStacks.Next(listStyle, numberingId, level, start,
                                                     item == m_numberingItems.end() ? nullptr : item->second.data()));
        // A list paragraph takes its indent from its list level.
        direct.SetFlags(direct.GetFlags() & ~wxTEXT_ATTR_LEFT_INDENT);
    } else if (level > 9) {
        AddLogMessage(wxString::Format(_("A list level of %d was taken as a paragraph outside the list."), level));
    }
    attributes.Apply(direct);
    if ((depth == 1 && m_pendingPageBreak) || breakFirst)
        attributes.SetPageBreak(true);
    // A waiting break is used up by the next body paragraph. One inside a table cell neither takes
    // it nor clears it.
    if (depth == 1)
        m_pendingPageBreak = false;

    auto* paragraph = new wxRichTextParagraph(target, &attributes);
    // A section ends with this paragraph; the next one starts a page.
    if (const SafeXmlNode* section = FindChild("w:sectPr", pPr)) {
        // Word stores a section's properties in its last paragraph. The break goes to the
        // following paragraph, as this one still belongs to the section that ends.
        ApplySectionProperties(section, target, paragraph);
        if (depth == 1)
            m_pendingPageBreak = true;
    }
    target->AppendChild(paragraph);
    if (const SafeXmlNode* frame = FindChild("w:framePr", pPr)) {
        const wxString drop = frame->GetAttribute("w:dropCap");
        // The paragraph is noted with the number of lines the capital spans, 3 where the file
        // gives none, held between 1 and 10.
        if (drop == "drop" || drop == "margin")
            m_dropCapitals.emplace_back(paragraph, int(std::clamp(ToNumber(frame->GetAttribute("w:lines"), 3), 1L, 10L)));
    }
    // Bookmarks that came between paragraphs are set before any text is read, so that they mark
    // the paragraph's start.
    for (const wxString& bookmark : m_pendingBookmarks)
        InsertBookmarkObject(m_templates, paragraph, bookmark, nullptr);
    m_pendingBookmarks.clear();
    PlaceWaitingRanges(paragraph);
    // A second pointer, because ImportElements may move it to a continuation; the code below still
    // needs the paragraph made here.
    wxRichTextCompositeObject* slot = paragraph;
    // The paragraph mark's own run formatting is not the text's: runs start plain.
    const wxRichTextAttr runBase;
    const bool ok = ImportElements(element, slot, depth + 1, &runBase);
    // A field that becomes an object never runs past its paragraph: one left open is damage, and
    // the text it gathered stays text.
    if (m_collectFieldText) {
        // Switched off before AddText is called, or the text would go straight back to the
        // gathered field text. This runs even after a failed import of the contents.
        m_collectFieldText = false;
        AddText(paragraph, m_fieldText, runBase);
        m_fieldText.clear();
        // Only a field that gathers its text is dropped. Inert and hyperlink fields may run over
        // several paragraphs and wait for their own end.
        if (!m_openFields.empty() && !m_openFields.back().m_inert && m_openFields.back().m_type != "hyperlink")
            m_openFields.pop_back();
    }
    // An empty text gives the paragraph at least one child, so an empty line of the document keeps
    // its place and formatting.
    if (paragraph->GetChildCount() == 0)
        paragraph->AppendChild(new wxRichTextPlainText(wxString(), paragraph));
    return ok;
}

// Collects the text of the run's children and hands it to AddText before anything that is not
// text: an object, a note or a field boundary. Without that the text before a picture would land
// after it. The inherited attributes are the start, and the run's own properties go on top.
bool wxRichTextDOCXHandler::ImportRun(SafeXmlNode* element, wxRichTextParagraph* paragraph,
                                      const wxRichTextAttr& inherited)
{
    wxRichTextAttr attributes = inherited;
    ReadRunProperties(FindChild("w:rPr", element), attributes);
    // The result of a hyperlink field is its link.
    const wxString fieldTarget = m_openFields.empty() ? wxString() : GetHyperlinkTarget();
    // An address already there, from a w:hyperlink around the run, is kept. The field's target
    // fills in only where there is none.
    if (!fieldTarget.empty() && !attributes.HasURL())
        attributes.SetURL(fieldTarget);
    wxString text;
    for (SafeXmlNode* child = element->GetFirstChild(); child; child = child->GetNext()) {
        if (!child->IsElement())
            continue;
        const wxString& name = child->GetName();
        if (name == "w:t")
            text += child->GetContent();
        else if (name == "w:tab" || name == "w:ptab")
            text += m_tabReplacement.empty() ? wxString("\t") : m_tabReplacement;
        else if (name == "w:br" || name == "w:cr") {
            // The text gathered in this run has not reached the paragraph yet, so both it and the
            // paragraph must be empty for the break to count as a leading one.
            if (child->GetAttribute("w:type") == "page") {
                // A break after text starts the next paragraph's page; one before all text was
                // given to this paragraph already.
                if (!paragraph->GetTextForRange(wxRichTextRange(0, paragraph->GetRange().GetLength())).empty() ||
                    !text.empty())
                    m_pendingPageBreak = true;
            } else {
                text += wxRichTextLineBreakChar;
            }
        } else if (name == "w:drawing" || name == "w:pict" || name == "w:object" || name == "mc:AlternateContent") {
            AddText(paragraph, text, attributes);
            text.clear();
            if (!ImportRunObject(child, paragraph, attributes))
                return false;
        } else if (name == "w:softHyphen")
            text += wxUniChar(0xAD);
        else if (name == "w:noBreakHyphen")
            text += wxUniChar(0x2011);
        else if (name == "w:sym")
            text += ReadSymbol(child);
        else if (name == "w:fldChar") {
            const wxString type = child->GetAttribute("w:fldCharType");
            if (type == "begin") {
                // A new field starts with an empty instruction; what an earlier, unfinished one
                // left is dropped.
                m_fieldInstruction.clear();
                m_inFieldInstruction = true;
            } else if (type == "separate" || type == "end") {
                // The text so far belongs before the boundary. It must go out while the field's
                // old state holds, since HandleFieldChar may begin or end the gathering of field
                // text.
                AddText(paragraph, text, attributes);
                text.clear();
                HandleFieldChar(m_fieldInstruction, paragraph, type, &attributes);
                m_fieldInstruction.clear();
                m_inFieldInstruction = false;
            }
        } else if (name == "w:instrText") {
            // Instructions come in several pieces and are joined here. Text outside a field's
            // beginning and its separator is ignored, and from 4096 characters on nothing more is
            // added.
            if (m_inFieldInstruction && m_fieldInstruction.length() < 4096)
                m_fieldInstruction += child->GetContent();
        } else if (name == "w:footnoteReference" || name == "w:endnoteReference") {
            AddText(paragraph, text, attributes);
            text.clear();
            ImportNoteReference(child, paragraph);
        } else if (name == "w:rPr" || name == "w:lastRenderedPageBreak" || name == "w:delText" ||
                   name == "w:footnoteRef" || name == "w:endnoteRef" || name == "w:separator" ||
                   name == "w:continuationSeparator" || name == "w:annotationRef" || name == "w:commentReference")
            continue;
        else
            ReportElement(name);
    }
    // Whatever followed the last object or boundary is still waiting and goes out now.
    AddText(paragraph, text, attributes);
    return true;
}

// The single way for a run's text into a paragraph. While a field that becomes an object is open,
// the text is gathered in m_fieldText instead, because the object will take its place.
void wxRichTextDOCXHandler::AddText(wxRichTextParagraph* paragraph, const wxString& text,
                                    const wxRichTextAttr& attributes)
{
    if (text.empty())
        return;
    if (m_collectFieldText) {
        if (m_fieldText.length() + text.length() <= 4096) {
            m_fieldText += text;
            return;
        }
        // No field shows this much: what was gathered is text after all, and the field is let be.
        m_collectFieldText = false;
        const wxString gathered = m_fieldText + text;
        m_fieldText.clear();
        // Walks from the innermost field outwards to the one that gathers, passing over inert
        // fields and hyperlinks. It stays on the stack as inert, so that its end closes it and not
        // the field around it.
        for (auto field = m_openFields.rbegin(); field != m_openFields.rend(); ++field)
            if (!field->m_inert && field->m_type != "hyperlink") {
                field->m_inert = true;
                break;
            }
        // Gathering is off by now, so this call adds the text and does not come back here. The
        // whole text takes the formatting of the present run.
        AddText(paragraph, gathered, attributes);
        return;
    }
    // Consecutive runs formatted alike are one piece of text.
    if (paragraph->GetChildCount() > 0) {
        auto* last = wxDynamicCast(paragraph->GetChild(paragraph->GetChildCount() - 1), wxRichTextPlainText);
        // Word splits sentences into many runs for reasons that do not show. Joining those with
        // equal attributes keeps the number of objects low; a last child that is not plain text
        // starts a new piece.
        if (last && last->GetAttributes() == attributes) {
            last->SetText(last->GetText() + text);
            return;
        }
    }
    wxRichTextAttr own(attributes);
    auto* run = new wxRichTextPlainText(text, paragraph, &own);
    // The paragraph owns the new text object from here on.
    paragraph->AppendChild(run);
}
