// The load of an HTML or XHTML document into a buffer: decoding, tokens, style sheets, the token loop
// over the whole document and the clean-up of what it made.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include "formats/wxRichTextHTMLImport.h"
#include "formats/wxSimpleHtmlStyleSheet.h"
#include "foundation/TextDecoding.h"
#include "foundation/URLPaths.h"
#include "richtextutils/ObjectNames.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "ui/wxProgressNotifier.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/wfstream.h>

#include <set>
#include <string>

namespace {

// Without a notifier the answer is true, so a load with no progress display runs to its end. False
// comes only from Pulse, and the load takes it before parsing as the wish to stop.
bool Report(wxProgressNotifier* notifier, const wxString& message)
{
    return !notifier || notifier->Pulse(message, nullptr);
}

// The fonts a paragraph style leaves open, the given face (or "Times New Roman") and size (or 12
// points), on the style itself or, for a style with a base, where its merged attributes lack them.
void FillMissingParagraphFonts(wxRichTextStyleSheet* sheet, const wxString& faceName, int pointSize)
{
    wxString face = faceName;
    if (face.empty())
        face = "Times New Roman";
    // Any size below 1 means none was given: -1 or 0 becomes 12, while 9 stays 9.
    const int size = pointSize < 1 ? 12 : pointSize;
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i) {
        wxRichTextParagraphStyleDefinition* def = sheet->GetParagraphStyle(i);
        // The merged attributes only decide what is lacking. The values are written to a copy of
        // the style's own attributes, so what it inherits from its base is not copied into it and
        // goes on following the base.
        const wxRichTextAttr merged = def->GetBaseStyle().empty() ? def->GetStyle() : def->GetStyleMergedWithBase(sheet);
        wxRichTextAttr style = def->GetStyle();
        if (!merged.HasFontFaceName())
            style.SetFontFaceName(face);
        // A size in pixels counts as a size too; adding points beside it would compete with it.
        if (!merged.HasFontPointSize() && !merged.HasFontPixelSize())
            style.SetFontPointSize(size);
        def->SetStyle(style);
    }
}

// The limit keeps characters such as the no-break space (U+00A0) out of the test, so spacing that
// was put there on purpose survives the trimming.
bool IsLowWhitespace(wxUniChar c)
{
    return c < 127 && wxIsspace(c);
}

// Trims only plain text that stands first or last; a picture or field at an end keeps the white
// space next to it. A paragraph with the single run " a " ends as "a". One holding only blanks
// keeps an empty run, which CleanUpImportedBuffer looks for afterwards.
void TrimParagraphEnds(wxRichTextParagraph* paragraph)
{
    if (paragraph->GetChildCount() == 0)
        return;
    if (auto* first = wxDynamicCast(paragraph->GetChild(0), wxRichTextPlainText)) {
        wxString text = first->GetText();
        size_t start = 0;
        while (start < text.length() && IsLowWhitespace(text[start]))
            ++start;
        if (start > 0)
            first->SetText(text.Mid(start));
    }
    if (auto* last = wxDynamicCast(paragraph->GetChild(paragraph->GetChildCount() - 1), wxRichTextPlainText)) {
        wxString text = last->GetText();
        size_t end = text.length();
        while (end > 0 && IsLowWhitespace(text[end - 1]))
            --end;
        if (end < text.length())
            last->SetText(text.Left(end));
    }
}

// The box's paragraphs take the place of the paragraph that held it, and its bookmarks go to the
// first of them; the box goes.
void UnwrapBox(wxRichTextBuffer* buffer, wxRichTextParagraph* holder, wxRichTextBox* box)
{
    // Looked up while the box still holds its paragraphs, since it is needed after the unwrapping
    // as the new home of the holder's other children.
    auto* first = box->GetChildCount() > 0 ? wxDynamicCast(box->GetChild(0), wxRichTextParagraph) : nullptr;
    if (!UnwrapTextBox(box) || !first)
        return;
    // The children are gathered first because the loop below takes them out of the very list
    // walked here. Empty texts are left behind and go with the holder.
    std::vector<wxRichTextObject*> kept;
    for (wxRichTextObject* child : holder->GetChildren())
        if (!(wxDynamicCast(child, wxRichTextPlainText) && static_cast<wxRichTextPlainText*>(child)->GetText().empty()))
            kept.push_back(child);
    // Going backwards while inserting at the front keeps the order: with A and B kept and text T
    // in the paragraph, B gives "B T", then A gives "A B T".
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        // False takes the child out without deleting it, as it lives on in the other paragraph.
        holder->RemoveChild(*it, false);
        (*it)->SetParent(first);
        if (first->GetChildCount() > 0)
            first->InsertChild(*it, first->GetChild(0));
        else
            first->AppendChild(*it);
    }
    // True deletes the holder, along with whatever was left in it.
    buffer->RemoveChild(holder, true);
}

// Each opening tag's closing tag is the first later closing tag of the same name (in any case) and
// pairing number: one walk, keeping the opening tags that still wait for theirs.
void FindClosingTags(wxRichTextHTMLImportContext& context)
{
    // Several opening tags may wait under one key, and the next closing tag of that key serves
    // them all. With two openings "P" and "p" of level 1 followed by one closing "p" of level 1,
    // both map to that closing tag.
    std::map<std::pair<wxString, int>, std::vector<wxSimpleHtmlTag*>> waiting;
    for (wxSimpleHtmlTag* t = context.m_document.GetTopLevelTag()->GetFirstChild(); t; t = t->GetNext()) {
        if (t->GetType() != wxSimpleHtmlTag_Open && t->GetType() != wxSimpleHtmlTag_Close)
            continue;
        const std::pair<wxString, int> key(t->GetName().Lower(), t->GetLevel());
        if (t->GetType() == wxSimpleHtmlTag_Open) {
            waiting[key].push_back(t);
            continue;
        }
        const auto found = waiting.find(key);
        if (found == waiting.end())
            continue;
        for (wxSimpleHtmlTag* open : found->second)
            context.m_closingTags[open] = t;
        // Forgetting the served tags keeps a later closing tag of the same key from replacing the
        // first one. Opening tags still waiting at the end get no entry in the map.
        waiting.erase(found);
    }
}

} // namespace

wxString wxRichTextHTMLAdvHandler::GetSourceName() const
{
    return m_loadDisplayName.empty() ? wxString(_("the HTML document")) : m_loadDisplayName;
}

// Runs at the start of each load so that nothing of an earlier document leaks into the next. The
// page-break list holds bare pointers to paragraphs, which must not outlast the content they
// belong to, and DoLoadFile relies on the empty m_cssRules to know that a default sheet is needed.
void wxRichTextHTMLAdvHandler::ResetHandlerState()
{
    m_relativeLinkCount = 0;
    m_cssRules.reset();
    m_pageBreakParagraphs.clear();
    m_fontFaceRules.clear();
    m_importPreDepth = 0;
    m_elementTagNames.Clear();
    m_elementTagIds.Clear();
    m_classParagraphStyles.Clear();
    m_classCharacterStyles.Clear();
}

bool wxRichTextHTMLAdvHandler::LoadFile(wxRichTextBuffer* buffer, const wxString& filename)
{
    wxFFileInputStream stream(filename);
    if (!stream.IsOk()) {
        AddMessage(wxString::Format(_("Sorry, %s could not be opened."), filename));
        return false;
    }
    // The name and the folders are changed for this load only. Both are put back whether it
    // succeeds or fails, so the next load does not search beside this file.
    const wxString previousName = m_loadDisplayName;
    const wxArrayString previousFolders = m_searchFolders;
    m_loadDisplayName = filename;
    // Without folders of its own, a file's pictures and style sheets are looked for beside it.
    if (m_searchFolders.IsEmpty())
        m_searchFolders.Add(wxFileName(filename).GetPath());
    const bool loaded = DoLoadFile(buffer, stream);
    m_loadDisplayName = previousName;
    m_searchFolders = previousFolders;
    return loaded;
}

// Turns class rules into named styles of the buffer's sheet: the prefix P_ makes a paragraph
// style, C_ a character style and B_ a box style. The rules must already be parsed into tokens in
// the context, and m_cssRules is filled by CollectStyleSheets before it is walked.
bool wxRichTextHTMLAdvHandler::ImportStyleSheets(wxRichTextBuffer* buffer, wxRichTextHTMLImportContext& context)
{
    wxSimpleHtmlTag* top = context.m_document.GetTopLevelTag();
    CollectStyleSheets(top ? top->GetFirstChild() : nullptr);
    wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
    for (wxSimpleHtmlStyleRule* rule = m_cssRules->GetFirstRule(); rule; rule = wxSimpleHtmlStyleSheet::GetNextRule(rule)) {
        // Must come before the attributes and properties are copied out of the rule.
        ComputeRuleAttributes(*rule);
        wxRichTextAttr attributes = rule->GetAttributes();
        const wxRichTextProperties properties = rule->GetProperties();
        // Handled before the test for a style sheet, so font declarations are kept even for a
        // buffer that has none.
        if (rule->GetName() == "@font-face") {
            wxRichTextProperties face;
            face.SetProperty("Name", rule->GetName());
            for (wxSimpleHtmlAttribute* declaration = rule->GetFirstAttribute(); declaration;
                 declaration = declaration->GetNext())
                face.SetProperty(declaration->GetName(), declaration->GetValue());
            m_fontFaceRules.push_back(face);
            continue;
        }
        if (!sheet)
            continue;
        const wxString name = StyleNameFromClass(rule->GetName());
        if (name.empty() || IsAutomaticStyleName(name))
            continue;
        const wxString prefix = GetCSSClassPrefix(rule->GetName());
        // The search covers this sheet alone, not sheets linked to it. Because a style is added as
        // soon as its first rule is met, a second rule that yields the same name changes nothing
        // here.
        if (prefix == "P_" && !sheet->FindParagraphStyle(name, false)) {
            auto* def = new wxRichTextParagraphStyleDefinition(name);
            attributes.SetParagraphStyleName(name);
            def->SetStyle(attributes);
            def->GetProperties() = properties;
            // The sheet owns the definition from here on.
            sheet->AddParagraphStyle(def);
        } else if (prefix == "C_" && !sheet->FindCharacterStyle(name, false)) {
            auto* def = new wxRichTextCharacterStyleDefinition(name);
            attributes.SetCharacterStyleName(name);
            def->SetStyle(attributes);
            def->GetProperties() = properties;
            sheet->AddCharacterStyle(def);
        } else if (prefix == "B_" && !sheet->FindBoxStyle(name, false)) {
            auto* def = new wxRichTextBoxStyleDefinition(name);
            attributes.GetTextBoxAttr().SetBoxStyleName(name);
            def->SetStyle(attributes);
            def->GetProperties() = properties;
            sheet->AddBoxStyle(def);
        }
    }
    return CreateElementRuleStyles(sheet);
}

void wxRichTextHTMLAdvHandler::CleanUpImportedBuffer(wxRichTextBuffer* buffer)
{
    // Paragraphs are restyled only when both style names are set; with one missing, the styles
    // from the document stay.
    const bool restyle = !m_importFirstParagraphStyle.empty() && !m_importNormalParagraphStyle.empty();
    const std::set<wxRichTextParagraph*> pageBreaks(m_pageBreakParagraphs.begin(), m_pageBreakParagraphs.end());
    int sinceHeading = 0;
    wxRichTextObjectIterator walk;
    walk.Init(buffer, wxRichTextObjectIterator::Descend);
    for (walk.FirstParagraph(); walk.IsParagraph();) {
        wxRichTextParagraph* paragraph = walk.GetParagraph();
        if (restyle) {
            wxRichTextAttr attributes = paragraph->GetAttributes();
            if (!attributes.HasParagraphStyleName() || attributes.GetParagraphStyleName().empty())
                attributes.SetParagraphStyleName(m_importNormalParagraphStyle);
            // The counter restarts at each heading and is zero at the start of the document. So
            // "Heading 1", a, b, c gives a the first-paragraph style and b and c the normal one,
            // whatever other style they had.
            if (attributes.GetParagraphStyleName().StartsWith("Heading"))
                sinceHeading = 0;
            else {
                attributes.SetParagraphStyleName(sinceHeading == 0 ? m_importFirstParagraphStyle
                                                                   : m_importNormalParagraphStyle);
                ++sinceHeading;
            }
            paragraph->SetAttributes(attributes);
        }
        // Trimming comes before the test for emptiness, so a paragraph of blanks alone counts as
        // empty.
        TrimParagraphEnds(paragraph);
        auto* parent = wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject);
        auto* onlyText = paragraph->GetChildCount() == 1 ? wxDynamicCast(paragraph->GetChild(0), wxRichTextPlainText)
                                                          : nullptr;
        const bool pageBreak = pageBreaks.count(paragraph) > 0;
        // An empty paragraph stays if it carries a link or a page break, or if it is its parent's
        // only child. The parent's count is asked anew for each paragraph, so earlier removals are
        // taken into account and a container is never left without a child.
        if (parent && parent->GetChildCount() > 1 && onlyText && onlyText->GetText().empty() &&
            !onlyText->GetAttributes().HasURL() && !pageBreak) {
            walk.DeleteCurrentParagraph();
            walk.NextParagraph();
            continue;
        }
        walk.NextParagraph();
    }
}

// Reads the whole stream, decodes it, splits it into tokens and builds the buffer's content from
// them. The buffer is emptied first, so after a failed or cancelled load its former content is
// gone, though its styles are merged back.
bool wxRichTextHTMLAdvHandler::DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream)
{
    if (!buffer)
        return false;
    buffer->ResetAndClearCommands();
    buffer->Clear();
    ResetHandlerState();
    m_buffer = buffer;
    const wxString displayName = GetSourceName();
    // Sets m_buffer back to null on every way out, early returns included, so the handler keeps no
    // pointer to a buffer it is no longer loading.
    struct ClearTarget
    {
        wxRichTextBuffer*& target;
        ~ClearTarget() { target = nullptr; }
    } clearTarget{m_buffer};

    std::string bytes;
    if (!ReadStreamBytes(stream, kMaxImportBytes, bytes)) {
        AddMessage(wxString::Format(_("Sorry, %s is larger than %zu MiB, more than a book needs."), displayName,
                                    kMaxImportBytes / (1024 * 1024)));
        return false;
    }
    // An encoding set on the handler wins; the document's own declaration is looked for only when
    // there is none.
    wxString encoding = GetEncoding();
    if (encoding.empty()) {
        encoding = FindDeclaredCharset(bytes.data(), bytes.size());
        // A declaration that could be read as ASCII is no UTF-16 or UTF-32 text, whatever it says
        // (byte-order marks, which do decide, are read again by the decoder).
        const wxString upper = encoding.Upper();
        if ((upper.StartsWith("UTF-16") || upper.StartsWith("UTF-32")) && bytes.size() >= 2 &&
            bytes[0] != '\xFF' && bytes[0] != '\xFE')
            encoding = "UTF-8";
    }
    wxString text = DecodeTextBytes(bytes.data(), bytes.size(), encoding);
    // The swap frees the memory of the raw bytes now, where clear() could keep it through the
    // parsing.
    std::string().swap(bytes);
    // The pairs must go first: replacing single returns first would turn each "\r\n" into two line
    // ends.
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    if (!text.empty() && !text.EndsWith("\n"))
        text += "\n";

    wxRichTextHTMLImportState state;
    wxRichTextHTMLImportContext context;
    InitImportContext(context);
    wxRichTextStyleSheet earlierStyles;
    wxRichTextStyleSheet* sheet = buffer->GetStyleSheet();
    // The sheet is emptied so that the document's styles can take their names without meeting the
    // old ones; only the list styles go back at once. The copy lives until the end of the load, as
    // the context points to it.
    if (sheet) {
        earlierStyles.Copy(*sheet);
        context.m_earlierStyles = &earlierStyles;
        sheet->DeleteStyles();
        for (size_t i = 0; i < earlierStyles.GetListStyleCount(); ++i)
            sheet->AddListStyle(new wxRichTextListStyleDefinition(*earlierStyles.GetListStyle(i)));
    }
    // Every return after the sheet was emptied has to call this, or the user's earlier styles
    // would be lost.
    auto restoreStyles = [&]() {
        if (sheet)
            MergeStyleSheets(&earlierStyles, sheet, false, false, false);
    };
    if (!Report(m_progressNotifier, _("Parsing file"))) {
        restoreStyles();
        return false;
    }
    // The limit has to be set before parsing, which is what it bounds.
    context.m_document.SetMaxTags(kMaxImportTokens);
    context.m_document.ParseString(std::move(text));
    if (context.m_document.IsTruncated()) {
        AddMessage(wxString::Format(_("Sorry, %s holds more than %zu elements and texts, more than can be read."),
                                    displayName, kMaxImportTokens));
        restoreStyles();
        return false;
    }
    if (GetFlags() & wxRICHTEXT_HANDLER_HTML_PARSE_CSS)
        ImportStyleSheets(buffer, context);
    else if (!m_cssRules)
        m_cssRules.reset(wxSimpleHtmlStyleSheet::CreateDefaultStyleSheet());
    // The order matters: the tags are paired by name and level, and the note bodies are found
    // through those pairs. Notes are read before the main text so that a link to one can become a
    // footnote when it is met.
    wxSimpleHtmlTagCounter counter;
    counter.NumberTags(context.m_document);
    FindClosingTags(context);
    ImportNoteBodies(context, &earlierStyles, buffer);

    wxSimpleHtmlTag* token = context.m_document.GetTopLevelTag()->GetFirstChild();
    // The empty name and level 0 mean that no enclosing element ends the run; a note body passes
    // the name and level of its opening tag instead.
    ImportTags(token, wxString(), 0, state, context, &earlierStyles, buffer, buffer);
    delete state.m_pendingParagraph;
    state.m_pendingParagraph = nullptr;
    // A note whose reference never came (it stood inside a note itself) keeps its text at the end,
    // where notes stand.
    for (std::unique_ptr<wxRichTextParagraphLayoutBox>& note : context.m_notes)
        if (note) {
            wxRichTextObjectList& paragraphs = note->GetChildren();
            // The pointers are copied and the list cleared without deleting the paragraphs, so the
            // note's container can be destroyed while they live on in the buffer.
            std::vector<wxRichTextObject*> moved(paragraphs.begin(), paragraphs.end());
            paragraphs.Clear();
            for (wxRichTextObject* paragraph : moved) {
                paragraph->SetParent(buffer);
                buffer->AppendChild(paragraph);
            }
            note.reset();
        }

    wxRichTextDrawingContext drawingContext(buffer);
    // Joins neighbouring runs of the same formatting, so that the later trimming sees whole runs
    // at the ends of paragraphs.
    buffer->Defragment(drawingContext);
    // A document that is nothing but one text box becomes ordinary paragraphs of the buffer.
    if (buffer->GetChildCount() == 1)
        if (auto* paragraph = wxDynamicCast(buffer->GetChild(0), wxRichTextParagraph))
            if (wxRichTextBox* box = GetSoleTextBox(paragraph))
                UnwrapBox(buffer, paragraph, box);
    // The answer is ignored, as the content is already in place and stopping now would leave it
    // half tidied.
    Report(m_progressNotifier, _("Cleaning up buffer and styles"));
    if (sheet) {
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i) {
            wxRichTextParagraphStyleDefinition* def = sheet->GetParagraphStyle(i);
            wxRichTextAttr style = def->GetStyle();
            // Done before the earlier styles are merged back, so the box attributes and fonts of
            // those are not touched by these two steps.
            style.GetTextBoxAttr().Reset();
            def->SetStyle(style);
        }
        // The empty face and -1 choose the defaults, "Times New Roman" and 12 points.
        FillMissingParagraphFonts(sheet, wxString(), -1);
        restoreStyles();
    }
    CleanUpImportedBuffer(buffer);
    // The clean-up shortens texts and removes paragraphs, so positions are recounted after it and
    // the whole layout is marked as out of date.
    buffer->UpdateRanges();
    buffer->Invalidate(wxRICHTEXT_ALL);
    return true;
}
