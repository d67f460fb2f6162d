/*
 * Keeps a code file, such as a style sheet, script or XML text, as a project document made of its
 * text and a set of properties. ImportFile fills both from a file on disk, WriteContent and
 * ReadContent carry them through the project's streams as named records, and ExportFile writes the
 * text out again. The text may be unloaded to save memory, and GetText, Clone and ExportFile load
 * it again when it is needed. The template makes documents from clipboard text and becomes
 * available through InstallCodeEditorDocumentType.
 */
#include "documents/qbCodeEditorDocument.h"

#include "foundation/RecordValues.h"
#include "foundation/SafeSave.h"
#include "foundation/TextFiles.h"
#include "foundation/wxVariantStream.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectDocumentTypes.h"

#include <wx/clipbrd.h>
#include <wx/datstrm.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

// InitialiseNew and the template use wxDynamicCast on these classes, which works only with the
// class information defined here.
wxIMPLEMENT_DYNAMIC_CLASS(qbCodeEditorDocumentData, tsDocumentData);
wxIMPLEMENT_DYNAMIC_CLASS(qbCodeEditorDocument, tsDocument);
wxIMPLEMENT_CLASS(qbCodeEditorDocumentTemplate, tsDocumentTemplate);

namespace {

// Bits of the flags given to OnNewDocument. The first is tested before the second, so 6 acts like
// 2.
const int kWithoutInterface = 2;
const int kAskTitle = 4;
// Counted without the dots added after a cut, so a shortened title has 43 characters.
const size_t kClipboardTitleLength = 40;

tsDocumentTemplate* MakeCodeEditorTemplate()
{
    return new qbCodeEditorDocumentTemplate;
}

struct CodeType
{
    const wxChar* name;
    const wxChar* mimeType;
};

// The order in which a type is matched for its MIME type.
const CodeType kMimeTypes[] = {
    {wxT("CSS"), wxT("text/css")},
    {wxT("JavaScript"), wxT("application/x-javascript")},
    {wxT("XHTML"), wxT("application/xhtml+xml")},
    {wxT("SVG"), wxT("image/svg+xml")},
    {wxT("MATHML"), wxT("application/mathml+xml")},
    {wxT("SMIL"), wxT("application/smil+xml")},
    {wxT("PLS"), wxT("application/pls+xml")},
    {wxT("VTT"), wxT("text/vtt")},
};

struct Extension
{
    const wxChar* extension;
    const wxChar* type;
};

// The keys are in lower case because the lookups lower the file's extension before comparing; a
// key with a capital would never match.
const Extension kExtensionTypes[] = {
    {wxT("js"), wxT("JavaScript")}, {wxT("javascript"), wxT("JavaScript")}, {wxT("xhtml"), wxT("XHTML")},
    {wxT("html"), wxT("XHTML")},    {wxT("htm"), wxT("XHTML")},             {wxT("css"), wxT("CSS")},
    {wxT("svg"), wxT("SVG")},       {wxT("smil"), wxT("SMIL")},             {wxT("pls"), wxT("PLS")},
    {wxT("vtt"), wxT("VTT")},
};

// An XML file is typed by what its extension says it holds.
const Extension kXmlMimeTypes[] = {
    {wxT("svg"), wxT("image/svg+xml")},
    {wxT("mathml"), wxT("application/mathml+xml")},
    {wxT("smil"), wxT("application/smil+xml")},
    {wxT("pls"), wxT("application/pls+xml")},
};

// The encoding a byte-order mark gives; empty without one.
wxString ByteOrderMarkEncoding(const wxString& path)
{
    wxFile file;
    unsigned char head[3] = {0, 0, 0};
    // Two bytes are enough for a UTF-16 mark. In a file of just two bytes head[2] stays 0, so the
    // three-byte UTF-8 test cannot match by chance.
    if (!file.Open(path) || file.Read(head, sizeof head) < 2)
        return wxString();
    if (head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return wxT("utf-8");
    if (head[0] == 0xFF && head[1] == 0xFE)
        return wxT("utf-16le");
    if (head[0] == 0xFE && head[1] == 0xFF)
        return wxT("utf-16be");
    return wxString();
}

wxString LastComponent(const wxString& path)
{
    // Backslashes become slashes first, so paths of either style work: "a\b/c.css" gives "c.css".
    // A name without a separator comes back whole.
    wxString name = path;
    name.Replace(wxT("\\"), wxT("/"));
    return name.AfterLast(wxT('/'));
}

} // namespace

bool qbCodeEditorDocumentProperties::operator==(const qbCodeEditorDocumentProperties& other) const
{
    // Compares field by field, so a property added to the class must be added here too, or two
    // sets differing only in it count as equal.
    return m_type == other.m_type && m_fileName == other.m_fileName && m_encoding == other.m_encoding &&
           m_configurations == other.m_configurations && m_title == other.m_title &&
           m_enabled == other.m_enabled && m_scripted == other.m_scripted && m_usesMathML == other.m_usesMathML &&
           m_usesSVG == other.m_usesSVG && m_usesRemoteResources == other.m_usesRemoteResources &&
           m_showInTOC == other.m_showInTOC && m_showInNavMap == other.m_showInNavMap &&
           m_includeInSpine == other.m_includeInSpine && m_guideType == other.m_guideType &&
           m_tags == other.m_tags;
}

wxArrayString GetCodeDocumentTypes()
{
    wxArrayString types;
    for (const wxChar* type : {wxT("CSS"), wxT("JavaScript"), wxT("XHTML"), wxT("XML"), wxT("SVG"), wxT("SMIL"),
                               wxT("PLS"), wxT("VTT")})
        types.Add(type);
    return types;
}

// The XML-based types share one language, and a type not named here, such as VTT, gets "Default".
// The comparison is case-sensitive.
wxString GetCodeEditorLanguage(const wxString& type)
{
    if (type == wxT("XHTML"))
        return wxT("HTML");
    if (type == wxT("XML") || type == wxT("SVG") || type == wxT("SMIL") || type == wxT("PLS"))
        return wxT("XML");
    if (type == wxT("CSS"))
        return wxT("CSS");
    if (type == wxT("JS") || type == wxT("JavaScript"))
        return wxT("JavaScript");
    return wxT("Default");
}

// "Main.CSS" is lowered to "css" and gives CSS. An unlisted extension, or none, gives XHTML.
wxString GetCodeTypeFromFileName(const wxString& path)
{
    const wxString extension = wxFileName(path).GetExt().Lower();
    for (const Extension& row : kExtensionTypes)
        if (extension == row.extension)
            return row.type;
    return wxT("XHTML");
}

wxString GetCodeFileWildcard(int* defaultFilterIndex)
{
    wxString wildcard = _("HTML Files (*.htm;*.html;*.xhtml)|*.htm;*.html;*.xhtml");
    wildcard << wxT("|") << _("CSS Files (*.css)|*.css");
    wildcard << wxT("|") << _("JavaScript Files (*.js;*.javascript)|*.js;*.javascript");
    wildcard << wxT("|") << _("SVG Files (*.svg)|*.svg");
    wildcard << wxT("|") << _("SMIL Files (*.smil)|*.smil");
    wildcard << wxT("|") << _("Lexicon Files (*.pls)|*.pls");
    wildcard << wxT("|") << _("VTT Files (*.vtt)|*.vtt");
    wildcard << wxT("|") << _("All Files (*.*)|*.*");
    // Counted from zero: the eighth filter, All Files. Adding or moving a filter means changing
    // this number.
    if (defaultFilterIndex)
        *defaultFilterIndex = 7;
    return wildcard;
}

// The encoding is taken from the byte-order mark, then from DetectTextFileEncoding, then from the
// caller's value in `encoding`, and at last is UTF-8. `text` is set only on success, but
// `encoding` may already have changed when false is returned.
bool LoadTextFileWithEncoding(const wxString& path, wxString& text, wxString& encoding)
{
    if (!wxFileName::FileExists(path))
        return false;
    wxString detected = ByteOrderMarkEncoding(path);
    if (detected.empty())
        detected = DetectTextFileEncoding(path);
    if (!detected.empty())
        encoding = detected;
    const wxCSConv conv(encoding.empty() ? wxString(wxT("utf-8")) : encoding);
    // A declaration naming no encoding this system knows cannot be read by.
    if (!conv.IsOk())
        return false;
    // The size tells an empty file, which loads as empty text with success, from one whose content
    // could not be read or converted.
    const wxULongLong size = wxFileName::GetSize(path);
    wxString lines = LoadTextFileLines(path, conv);
    // Every line of a file with bytes in it ends with "\n": nothing means it could not be read.
    if (lines.empty() && size != wxInvalidSize && size > 0)
        return false;
    // A byte-order mark survives conversion as the character U+FEFF; it is dropped so that it does
    // not become part of the edited text.
    if (!lines.empty() && lines[0] == wxUniChar(0xFEFF))
        lines.erase(0, 1);
    text = lines;
    return true;
}

bool SaveTextFileInEncoding(const wxString& path, const wxString& text, const wxString& encoding)
{
    return SaveTextFileWithRetry(path, text, nullptr, encoding);
}

// The -1 sets no limit on the number of commands kept for undo.
qbCodeEditorDocument::qbCodeEditorDocument(const wxString& title)
    : tsDocument(title), m_commandProcessor(std::make_unique<wxCommandProcessor>(-1))
{
    SetTypeName(wxT("codeeditor-document"));
    SetIconName(wxT("codeeditor"));
}

qbCodeEditorDocument::~qbCodeEditorDocument() = default;

// With a record of this document's own data class the new document is filled from the record's
// file; other data goes to the base class alone. The file's existence is checked before the base
// class sets anything up.
bool qbCodeEditorDocument::InitialiseNew(int flags, wxObject* data)
{
    auto* record = wxDynamicCast(data, qbCodeEditorDocumentData);
    if (!record)
        return tsDocument::InitialiseNew(flags, data);
    if (record->m_filePath.empty() || !wxFileName::FileExists(record->m_filePath))
        return false;
    if (!tsDocument::InitialiseNew(flags, data))
        return false;
    // The properties must be in place before the import, which works out the type and file name
    // only where they are empty. The record's encoding does not survive: ImportFile sets it anew.
    m_properties = record->m_properties;
    return ImportFile(record->m_filePath);
}

bool qbCodeEditorDocument::OnNewDocument(wxWindow* parent, int flags, wxObject* data)
{
    if (flags & kWithoutInterface)
        return true;
    // The base class is called only when the title is to be asked for, and its refusal ends the
    // creation.
    if ((flags & kAskTitle) && !tsDocument::OnNewDocument(parent, flags, data))
        return false;
    // Until the new-code-document dialog exists the document starts blank, as when the user asks
    // for a blank one.
    return true;
}

bool qbCodeEditorDocument::ImportFile(const wxString& path)
{
    // This is the fallback for a file that shows no encoding of its own, so one left from an
    // earlier import has no influence.
    m_properties.m_encoding = wxT("utf-8");
    if (!LoadTextFileWithEncoding(path, m_text, m_properties.m_encoding))
        return false;
    // A type or name set beforehand wins. With both empty, "/src/menu.js" gives the type
    // JavaScript and the name "menu.js", which then also becomes the title.
    if (m_properties.m_type.empty())
        m_properties.m_type = GetCodeTypeFromFileName(path);
    if (m_properties.m_fileName.empty())
        m_properties.m_fileName = LastComponent(path);
    if (m_properties.m_fileName != GetTitle())
        SetTitle(m_properties.m_fileName);
    return true;
}

bool qbCodeEditorDocument::ExportFile(const wxString& path)
{
    const wxString encoding = m_properties.m_encoding.empty() ? wxString(wxT("utf-8")) : m_properties.m_encoding;
    // GetText is used rather than m_text, so an unloaded document is loaded before it is written.
    return SaveTextFileInEncoding(path, GetText(), encoding);
}

// Not const, because it may load the content first. The reference is to the member itself, so
// UnloadContent empties what the caller holds.
const wxString& qbCodeEditorDocument::GetText()
{
    if (!IsLoaded())
        LoadContent();
    return m_text;
}

wxString qbCodeEditorDocument::GetMimeType() const
{
    const wxString& type = m_properties.m_type;
    for (const CodeType& row : kMimeTypes)
        if (type == row.name)
            return row.mimeType;
    if (type != wxT("XML"))
        return wxString();
    // Type XML is not in the first table and goes by its file name: "words.pls" gives
    // application/pls+xml, "data.xml" gives text/xml. Any other type missing from that table has
    // already returned an empty string.
    const wxString extension = wxFileName(m_properties.m_fileName).GetExt().Lower();
    for (const Extension& row : kXmlMimeTypes)
        if (extension == row.extension)
            return row.type;
    return wxT("text/xml");
}

// The record names are the storage format: ReadContent finds values by them, so renaming one loses
// that value in projects already saved. A new property needs a record here and a row in
// ReadContent.
bool qbCodeEditorDocument::WriteContent(wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    const qbCodeEditorDocumentProperties& p = m_properties;
    // Written as it stands, without loading, so the content must be in memory before this runs.
    records.WriteString(m_text, wxT("codeeditor-text"));
    records.WriteLong(m_insertionPoint, wxT("codeeditor-insertion-point"));
    records.WriteString(p.m_type, wxT("codeeditor-type"));
    records.WriteString(p.m_fileName, wxT("codeeditor-filename"));
    records.WriteString(p.m_encoding, wxT("codeeditor-encoding"));
    records.WriteString(p.m_configurations, wxT("codeeditor-configurations"));
    records.WriteBool(p.m_enabled, wxT("codeeditor-enabled"));
    records.WriteBool(p.m_scripted, wxT("codeeditor-scripted"));
    records.WriteBool(p.m_usesMathML, wxT("codeeditor-uses-mathml"));
    records.WriteBool(p.m_usesSVG, wxT("codeeditor-uses-svg"));
    records.WriteBool(p.m_usesRemoteResources, wxT("codeeditor-uses-remote-resources"));
    records.WriteBool(p.m_showInTOC, wxT("codeeditor-show-in-toc"));
    records.WriteBool(p.m_showInNavMap, wxT("codeeditor-show-in-navmap"));
    records.WriteBool(p.m_includeInSpine, wxT("codeeditor-include-in-spine"));
    records.WriteString(p.m_guideType, wxT("codeeditor-guide-type"));
    records.WriteString(p.m_tags, wxT("codeeditor-tags"));
    records.WriteEnd();
    return true;
}

bool qbCodeEditorDocument::ReadContent(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    qbCodeEditorDocumentProperties& p = m_properties;
    struct Flag
    {
        const wxChar* name;
        bool& value;
    };
    // Each row holds a reference to a member, so assigning to a row's value below changes the
    // document directly.
    const Flag flags[] = {{wxT("codeeditor-enabled"), p.m_enabled},
                          {wxT("codeeditor-scripted"), p.m_scripted},
                          {wxT("codeeditor-uses-mathml"), p.m_usesMathML},
                          {wxT("codeeditor-uses-svg"), p.m_usesSVG},
                          {wxT("codeeditor-uses-remote-resources"), p.m_usesRemoteResources},
                          {wxT("codeeditor-show-in-toc"), p.m_showInTOC},
                          {wxT("codeeditor-show-in-navmap"), p.m_showInNavMap},
                          {wxT("codeeditor-include-in-spine"), p.m_includeInSpine}};
    struct Text
    {
        const wxChar* name;
        wxString& value;
    };
    const Text texts[] = {{wxT("codeeditor-text"), m_text},
                          {wxT("codeeditor-type"), p.m_type},
                          {wxT("codeeditor-filename"), p.m_fileName},
                          {wxT("codeeditor-encoding"), p.m_encoding},
                          {wxT("codeeditor-configurations"), p.m_configurations},
                          {wxT("codeeditor-guide-type"), p.m_guideType},
                          {wxT("codeeditor-tags"), p.m_tags}};
    // Records are matched by name, so their order does not matter. An unknown name is skipped, and
    // a property without a record keeps the value it had.
    const bool whole = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == wxT("codeeditor-insertion-point")) {
            m_insertionPoint = RecordInt(record);
            return;
        }
        for (const Flag& flag : flags)
            if (name == flag.name) {
                flag.value = RecordBool(record);
                return;
            }
        for (const Text& text : texts)
            if (name == text.name) {
                text.value = RecordString(record);
                return;
            }
    });
    // What arrived before the damage is kept; an empty stream is a document never given its record.
    if (!whole && stream.TellI() > 0)
        wxLogWarning(_("The code document %s is damaged; the properties that could not be read keep their earlier "
                       "values."),
                     GetTitle());
    // Damage is reported only by the warning; the result is true either way, so callers cannot
    // learn of it from here.
    return true;
}

// Only the text is dropped; the properties and insertion point stay usable. Clearing the loaded
// state is what makes the next GetText read the text again. A second call does nothing.
bool qbCodeEditorDocument::UnloadContent()
{
    if (IsLoaded()) {
        m_text.clear();
        SetLoaded(false);
    }
    return true;
}

// The undo history is not copied: the copy keeps its own command processor. m_text is read
// directly, so the other document must be loaded first, as Clone sees to.
void qbCodeEditorDocument::Copy(const qbCodeEditorDocument& other)
{
    CopyAttributes(other);
    m_properties = other.m_properties;
    m_text = other.m_text;
    m_insertionPoint = other.m_insertionPoint;
}

tsDocument* qbCodeEditorDocument::Clone(tsProject* project)
{
    if (!IsLoaded())
        LoadContent();
    auto* copy = new qbCodeEditorDocument(GetTitle());
    copy->Copy(*this);
    copy->SetModified(true);
    copy->SetProject(project);
    tsProjectManager* manager = tsProjectManager::Get();
    // A document being moved keeps its id, so it stays the same document to whatever refers to it
    // by id. An ordinary copy takes a fresh one from the target project, since two documents there
    // must not share an id.
    if (manager && manager->IsMovingDocuments())
        copy->SetId(GetId());
    else if (project)
        copy->SetId(project->TakeNextId());
    return copy;
}

// Adds nothing to the HTML output, yet reports success so that the caller carries on.
bool qbCodeEditorDocument::WriteHtmlBody(wxTextOutputStream&, wxObject*, int)
{
    return true;
}

qbCodeEditorDocumentTemplate::qbCodeEditorDocumentTemplate()
    // Not offered for new documents until the new-code-document dialog exists: a new one could
    // be neither filled nor shown.
    : tsDocumentTemplate(wxCLASSINFO(qbCodeEditorDocument), nullptr, wxT("Code document"),
                         wxT("codeeditor-document"), wxString(), false)
{
}

tsDocument* qbCodeEditorDocumentTemplate::CreateDocumentFromText(const wxString& text)
{
    wxString title = text;
    // Trimming comes first so that leading blank lines do not give an empty title. Cutting at both
    // "\n" and "\r" covers every style of line end. Only the title is shortened; the document gets
    // the text untouched.
    title.Trim(true).Trim(false);
    title = title.BeforeFirst(wxT('\n')).BeforeFirst(wxT('\r'));
    if (title.length() > kClipboardTitleLength)
        title = title.Left(kClipboardTitleLength) + wxT("...");
    auto* document = wxDynamicCast(CreateDocument(), qbCodeEditorDocument);
    if (!document)
        return nullptr;
    if (document->GetTitle() != title)
        document->SetTitle(title);
    document->SetText(text);
    return document;
}

tsDocument* qbCodeEditorDocumentTemplate::CreateDocumentFromClipboard(tsDocument*)
{
    // A clipboard already open in this program is left alone, since closing it below would cut off
    // whoever opened it. After a successful Open there is no return before Close, and a new exit
    // must keep to that.
    if (!wxTheClipboard || wxTheClipboard->IsOpened() || !wxTheClipboard->Open())
        return nullptr;
    tsDocument* document = nullptr;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            document = CreateDocumentFromText(data.GetText());
    }
    wxTheClipboard->Close();
    return document;
}

bool qbCodeEditorDocumentTemplate::CanCreateFromClipboard(tsDocument*)
{
    // Makes the same checks as CreateDocumentFromClipboard, and the two must stay in step, or
    // creation would be offered and then give nothing. It looks only at the formats, so empty text
    // counts too.
    if (!wxTheClipboard || wxTheClipboard->IsOpened() || !wxTheClipboard->Open())
        return false;
    const bool text = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
    wxTheClipboard->Close();
    return text;
}

// The name must equal the type name set in the document's constructor and in the template, as it
// is the key under which the factory is registered.
void InstallCodeEditorDocumentType()
{
    SetDocumentTemplateFactory(wxT("codeeditor-document"), MakeCodeEditorTemplate);
}
