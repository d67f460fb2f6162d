// The reader's own small operations: the import context, paragraph bookkeeping of a container being
// filled, anchors, the document's style sheets, messages, character references and file look-ups.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include "formats/wxRichTextHTMLImport.h"
#include "formats/wxSimpleHtmlStyleSheet.h"
#include "foundation/PathUtils.h"
#include "foundation/TextDecoding.h"
#include "foundation/URLPaths.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/wfstream.h>

#include <cstdlib>
#include <string>

namespace {

// Upper limit handed to ReadStreamBytes, 16 MiB or 16777216 bytes. When that call reports failure,
// ReadTextFile gives back an empty string.
constexpr size_t kMaxTextFileBytes = 16 * 1024 * 1024;

// Reaches the text of a run through a member pointer formed in a derived class, so that text can be
// added to a run in place instead of copied whole at every addition.
struct PlainTextAccess : wxRichTextPlainText
{
    // The member is named through the derived class, which is what the access rules allow, yet the
    // pointer has the base class type, so it can be applied to any wxRichTextPlainText without a
    // cast.
    static wxString wxRichTextPlainText::*TextMember() { return &PlainTextAccess::m_text; }
};

// Empty means no child objects at all. A paragraph that has attributes but no children still
// counts as empty and may be reused or discarded.
bool IsEmptyParagraph(const wxRichTextParagraph* paragraph)
{
    return paragraph->GetChildCount() == 0;
}

} // namespace

void wxRichTextHTMLAdvHandler::InitImportContext(wxRichTextHTMLImportContext& context)
{
    // Names and values are parallel arrays matched by index, so every name added needs its value
    // added in the same position.
    context.m_entityNames.Add("copy");
    context.m_entityValues.Add("copyright");
    context.m_entityNames.Add("nbsp");
    context.m_entityValues.Add(" ");
    context.m_firstParagraphStyle = m_importFirstParagraphStyle;
    context.m_normalParagraphStyle = m_importNormalParagraphStyle;
    context.m_paragraphStyle = m_importNormalParagraphStyle.empty() ? wxString("Normal") : m_importNormalParagraphStyle;
    // This comes last on purpose: with CSS parsing on, "p" replaces both the configured normal
    // style and the "Normal" fallback.
    if (GetFlags() & wxRICHTEXT_HANDLER_HTML_PARSE_CSS)
        context.m_paragraphStyle = "p";
}

// Moves the pending paragraph into the container if it has content. An empty one is deleted when
// discardEmpty is set; otherwise it stays pending, and BeginParagraphWithAttributes will reuse it.
bool wxRichTextHTMLAdvHandler::FlushParagraph(wxRichTextHTMLImportState& state, wxRichTextParagraphLayoutBox* container,
                                              bool discardEmpty)
{
    wxRichTextParagraph* pending = state.m_pendingParagraph;
    if (!pending)
        return true;
    if (!IsEmptyParagraph(pending)) {
        // Appending hands the paragraph over to the container. The pending pointer must be cleared
        // with it, or the next flush would append the same object twice.
        pending->SetParent(container);
        container->AppendChild(pending);
        state.m_pendingParagraph = nullptr;
    } else if (discardEmpty) {
        delete pending;
        state.m_pendingParagraph = nullptr;
    }
    return true;
}

bool wxRichTextHTMLAdvHandler::BeginParagraphWithAttributes(wxRichTextHTMLImportState& state,
                                                            wxRichTextParagraphLayoutBox* container,
                                                            const wxRichTextAttr& attributes)
{
    wxRichTextParagraph* pending = state.m_pendingParagraph;
    // Only a pending paragraph with content is appended and replaced by a new one. An empty one is
    // kept and given the new attributes, so two starts in a row leave no blank paragraph behind.
    if (!pending || !IsEmptyParagraph(pending)) {
        if (pending) {
            pending->SetParent(container);
            container->AppendChild(pending);
        }
        // The container is named as parent here, but the paragraph joins its children only at a
        // later flush or paragraph start. Until then state is what keeps hold of it.
        pending = new wxRichTextParagraph(container);
        state.m_pendingParagraph = pending;
    }
    pending->SetAttributes(attributes);
    return true;
}

bool wxRichTextHTMLAdvHandler::BeginParagraphWithStyle(wxRichTextHTMLImportState& state,
                                                       wxRichTextParagraphLayoutBox* container, const wxString& styleName)
{
    // A reused paragraph starts afresh too: the list item it was made for may have ended empty.
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName(styleName);
    return BeginParagraphWithAttributes(state, container, attributes);
}

// Starts a paragraph in defaultStyle, unless CSS parsing is on, the buffer has a style sheet and
// ResolveElementStyle succeeds for "p". The lookup writes to a separate string, so a failed one
// leaves the default untouched.
bool wxRichTextHTMLAdvHandler::NewParagraph(wxRichTextHTMLImportState& state, wxRichTextParagraphLayoutBox* container,
                                            const wxString& defaultStyle, wxRichTextHTMLImportContext& context)
{
    wxString style = defaultStyle;
    if ((GetFlags() & wxRICHTEXT_HANDLER_HTML_PARSE_CSS) && m_buffer && m_buffer->GetStyleSheet()) {
        wxString resolved;
        wxRichTextProperties properties;
        if (ResolveElementStyle("p", nullptr, StyleKindParagraph, wxString(), resolved, m_buffer->GetStyleSheet(),
                                context, state.m_elementStack, properties))
            style = resolved;
    }
    return BeginParagraphWithStyle(state, container, style);
}

void wxRichTextHTMLAdvHandler::UpdatePartialParagraph(wxRichTextHTMLImportState& state)
{
    // The last paragraph is marked partial only when both counters are at zero or below. With
    // m_depth 0 and m_listLevel 1, for instance, the flag is set to false.
    if (m_buffer && (GetFlags() & wxRICHTEXT_HANDLER_HTML_STRICT))
        m_buffer->SetPartialParagraph(!(state.m_depth > 0 || state.m_listLevel > 0));
}

// Returns the run that now holds the text, which may be an existing run with earlier text in
// front. A null paragraph gives null, and null attributes are treated as default ones.
wxRichTextPlainText* wxRichTextHTMLAdvHandler::AppendPlainText(wxRichTextParagraph* paragraph, const wxString& text,
                                                               const wxRichTextAttr* attributes)
{
    if (!paragraph)
        return nullptr;
    // Runs of the same look join the last one: entities and line pieces would otherwise each make an
    // object of their own, and a flood of them would fill memory before the buffer is tidied.
    const wxRichTextAttr none;
    const wxRichTextAttr& wanted = attributes ? *attributes : none;
    if (paragraph->GetChildCount() > 0)
        if (auto* last = wxDynamicCast(paragraph->GetChild(paragraph->GetChildCount() - 1), wxRichTextPlainText))
            if (last->GetAttributes() == wanted && last->GetProperties().GetCount() == 0) {
                (last->*PlainTextAccess::TextMember()) += text;
                return last;
            }
    // The run's constructor takes a pointer to non-const attributes, hence this local copy.
    wxRichTextAttr copy(wanted);
    auto* object = new wxRichTextPlainText(text, paragraph, &copy);
    paragraph->AppendChild(object);
    return object;
}

wxRichTextImage* wxRichTextHTMLAdvHandler::AppendImage(wxRichTextParagraph* paragraph,
                                                       const wxRichTextImageBlock& block)
{
    if (!paragraph)
        return nullptr;
    auto* image = new wxRichTextImage(block, paragraph);
    paragraph->AppendChild(image);
    return image;
}

// Reaches only paragraphs that are direct children of the container. The URL goes on the
// paragraph's own attributes, not on the runs inside it.
void wxRichTextHTMLAdvHandler::SetParagraphURLs(wxRichTextParagraphLayoutBox* container, const wxString& url)
{
    for (wxRichTextObject* child : container->GetChildren())
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph)) {
            wxRichTextAttr attributes = paragraph->GetAttributes();
            attributes.SetURL(url);
            paragraph->SetAttributes(attributes);
        }
}

wxString wxRichTextHTMLAdvHandler::GetAnchorName(wxSimpleHtmlTag* token) const
{
    if (!token || !(GetFlags() & wxRICHTEXT_HANDLER_HTML_IMPORT_ANCHORS))
        return wxString();
    wxString name;
    // The id attribute is the fallback when name is missing or blank. An empty result tells
    // ImportAnchor there is nothing to insert.
    if (!token->GetAttributeValue("name", name) || name.empty())
        name = token->GetAttributeValue("id");
    if (name.empty())
        return wxString();
    MakeXMLSafeName(name);
    return name;
}

bool wxRichTextHTMLAdvHandler::InsertBookmark(wxRichTextParagraph* paragraph, const wxString& name)
{
    return paragraph && !name.empty() && AppendBookmarkObject(GetSpecialObjectTemplates(), paragraph, name);
}

bool wxRichTextHTMLAdvHandler::ImportAnchor(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state)
{
    const wxString name = GetAnchorName(token);
    if (name.empty())
        return true;
    // A bookmark needs a paragraph to sit in. Without one the name waits in m_pendingBookmarks
    // until InsertPendingBookmarks runs.
    if (state.m_pendingParagraph)
        InsertBookmark(state.m_pendingParagraph, name);
    else
        state.m_pendingBookmarks.Add(name);
    return true;
}

bool wxRichTextHTMLAdvHandler::InsertPendingBookmarks(wxRichTextHTMLImportState& state)
{
    if (state.m_pendingParagraph && GetSpecialObjectTemplates())
        for (const wxString& name : state.m_pendingBookmarks)
            InsertBookmark(state.m_pendingParagraph, name);
    // The list is cleared whether or not anything was inserted, so call this once a paragraph is
    // pending; names still waiting are otherwise dropped.
    state.m_pendingBookmarks.Clear();
    return true;
}

void wxRichTextHTMLAdvHandler::AddMessage(const wxString& text)
{
    // Messages are separated, not terminated, by newlines: "A" then "B" gives "A\nB". A lone "\n"
    // gets no separator of its own, so "A", "\n", "B" leaves exactly one blank line between them.
    if (!m_importMessages.empty() && text != "\n")
        m_importMessages += "\n";
    m_importMessages += text;
}

wxString wxRichTextHTMLAdvHandler::ReadTextFile(const wxString& path)
{
    wxFFileInputStream stream(path);
    if (!stream.IsOk())
        return wxString();
    std::string bytes;
    if (!ReadStreamBytes(stream, kMaxTextFileBytes, bytes))
        return wxString();
    wxString text = DecodeTextBytes(bytes.data(), bytes.size(), FindDeclaredCharset(bytes.data(), bytes.size()));
    // Pairs must be replaced before single carriage returns; the other way round, "a\r\nb" would
    // become "a\n\nb" and gain a line.
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    if (!text.empty() && !text.EndsWith("\n"))
        text += "\n";
    return text;
}

// Tries the search folders in order and returns the first resolved path that exists. Otherwise it
// adds one message and returns an empty string. notFoundMessage is a format string that receives
// the quoted reference.
wxString wxRichTextHTMLAdvHandler::FindReferencedFile(const wxString& reference, const wxString& notFoundMessage)
{
    wxString reason;
    for (const wxString& folder : m_searchFolders) {
        wxString path;
        // Inside the root, the reference is read as written in the search folder.
        wxString relativeFolder;
        const bool underRoot = !m_referenceRoot.empty() && MakeRelativePath(folder, m_referenceRoot, relativeFolder) &&
                               !relativeFolder.StartsWith("..") && !IsAbsolutePath(relativeFolder);
        const wxString trimmed = wxString(reference).Trim(false);
        const bool plainRelative = !trimmed.StartsWith("/") && !trimmed.StartsWith("\\") && !HasURLScheme(trimmed);
        // Below the root, the folder's relative path is put in front of the reference: with
        // relativeFolder "css", "a.css" is resolved from m_referenceRoot as "css/a.css".
        // References with a leading slash, backslash or scheme, and folders outside the root, are
        // resolved against the search folder itself.
        const bool resolved =
            underRoot && plainRelative
                ? ResolveReferenceInFolder(m_referenceRoot,
                                           relativeFolder.empty() || relativeFolder == "." ? trimmed
                                                                                          : relativeFolder + "/" + trimmed,
                                           path, &reason)
                : ResolveReferenceInFolder(folder, reference, path, &reason);
        if (!resolved)
            continue;
        if (wxFileName::FileExists(path))
            return path;
    }
    // A reason left by the look-ups takes precedence over the plain not-found message.
    if (!reason.empty())
        AddMessage(wxString::Format(_("Sorry, the reference \"%s\" in %s %s, and is left out."),
                                    QuoteOutsideText(reference), GetSourceName(), reason));
    else
        AddMessage(wxString::Format(notFoundMessage, QuoteOutsideText(reference)));
    return wxString();
}

bool wxRichTextHTMLAdvHandler::CollectStyleSheets(wxSimpleHtmlTag* firstToken)
{
    // An existing rule set is kept, so later sheets add to it in document order, on top of the
    // defaults.
    if (!m_cssRules)
        m_cssRules.reset(wxSimpleHtmlStyleSheet::CreateDefaultStyleSheet());
    for (wxSimpleHtmlTag* token = firstToken; token; token = token->GetNext()) {
        if (token->GetType() != wxSimpleHtmlTag_Open)
            continue;
        if (token->NameIs("style")) {
            // The text up to the end of the element, and the walk goes on from there, so that no
            // token is read twice however many style elements a document opens.
            wxString css;
            wxSimpleHtmlTag* end = token->GetNext();
            for (; end && !(end->GetType() == wxSimpleHtmlTag_Close && end->NameIs("style")); end = end->GetNext())
                if (end->GetType() == wxSimpleHtmlTag_Text)
                    css += end->GetText();
            m_cssRules->ParseStyleSheet(css);
            // An unclosed style element has its text parsed up to the document's end. The walk
            // must stop here, because the loop's step would otherwise call GetNext on a null
            // token.
            if (!end)
                break;
            token = end;
        } else if (token->NameIs("link")) {
            wxString rel;
            wxString type;
            if (!token->GetAttributeValue("rel", rel) || rel != "stylesheet" || !token->GetAttributeValue("type", type) ||
                type != "text/css")
                continue;
            const wxString href = URLToFilename(token->GetAttributeValue("href"));
            const wxString path = FindReferencedFile(href, _("Sorry, could not find CSS file %s."));
            if (!path.empty())
                m_cssRules->ParseStyleSheet(ReadTextFile(path));
        }
    }
    return true;
}

// Takes the reference without its ampersand: "#65" and "#x41" both give 65. Zero means there is no
// usable character.
int wxRichTextHTMLAdvHandler::ParseNumericCharacterReference(const wxString& body)
{
    if (!body.StartsWith("#") || body.length() < 2)
        return 0;
    const bool hexadecimal = body[1] == 'x' || body[1] == 'X';
    const wxString digits = body.Mid(hexadecimal ? 2 : 1);
    const std::string ascii = digits.ToStdString(wxConvISO8859_1);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would be mistaken for a range error.
    errno = 0;
    const long long value = std::strtoll(ascii.c_str(), &end, hexadecimal ? 16 : 10);
    if (end == ascii.c_str() || value <= 0)
        return 0;
    // No character has a code beyond U+10FFFF or among the surrogates; one that claims it is
    // replaced rather than passed on.
    if (errno == ERANGE || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0xFFFD;
    // These codes are control characters in Unicode, but are read here as windows-1252 bytes. For
    // "#150" the value is 0x96, index 22, giving 0x2013, an en dash. Positions without a character
    // give 0, as for an unusable reference.
    if (value >= 0x80 && value <= 0x9F) {
        static const int windows1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
        return windows1252[value - 0x80];
    }
    return int(value);
}

wxString wxRichTextHTMLAdvHandler::MakeRandomId()
{
    wxString id;
    // Each round adds four hexadecimal digits padded with zeros, from 0000 to FFFE, so the id has
    // twelve characters. The values 10, 255 and 4096 would give "000A00FF1000".
    for (int i = 0; i < 3; ++i)
        id += wxString::Format("%04X", rand() % 65535);
    return id;
}

bool wxRichTextHTMLAdvHandler::IsHeadingTag(const wxString& tag)
{
    const wxString lower = tag.Lower();
    // The length test comes first, so both characters exist when they are read. "H2" passes; "h7",
    // "hr" and "h10" do not.
    return lower.length() == 2 && lower[0] == 'h' && lower[1] >= '1' && lower[1] <= '6';
}

void wxRichTextHTMLAdvHandler::SetDefaultPadding(wxRichTextAttr& attributes)
{
    // A single side already set keeps the default from being applied to any side.
    wxTextAttrDimensions& padding = attributes.GetTextBoxAttr().GetPadding();
    if (padding.GetLeft().IsValid() || padding.GetRight().IsValid() || padding.GetTop().IsValid() ||
        padding.GetBottom().IsValid())
        return;
    const wxTextAttrDimension tenMillimetreTenths(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
    // The getters return references, so this writes straight into the caller's attributes. Ten
    // tenths of a millimetre make 1 mm on every side.
    padding.GetLeft() = padding.GetRight() = padding.GetTop() = padding.GetBottom() = tenMillimetreTenths;
}
