/*
 * Manages a font file kept as a project document: importing it, storing its description as named
 * records, and copying it. Both ways of creating a document, from given data or through a file
 * dialog, end in ImportFile, which checks the font, fills the property record and brings in the
 * bytes; the family and title are then taken from the file name. The property record is the shared
 * state that writing, reading and copying work on. Copies receive the descriptive properties first
 * and their font data in a separate step.
 */
#include "documents/qbFontDocument.h"

#include "foundation/FontFiles.h"
#include "foundation/wxVariantStream.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectStorage.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbModule.h"

#include <wx/datstrm.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbFontDocument, tsMediaObjectDocument);

namespace {

// Left untranslated because WriteContent stores it as the weight or style, so the stored value
// does not depend on the user's language.
const wxChar* const kUnspecified = wxT("(unspecified)");

// The font rows of the program's extension table, in its order: the first row of an extension
// gives its type.
struct FontType
{
    const wxChar* extension;
    const wxChar* mimeType;
};

// Order matters: GetMimeTypeForFile stops at the first row of an extension, so "ttf" gives
// application/vnd.ms-opentype and never font/ttf. The later rows serve only as further choices in
// GetMimeTypeChoices.
const FontType kFontTypes[] = {
    {wxT("ttf"), wxT("application/vnd.ms-opentype")},
    {wxT("otf"), wxT("application/vnd.ms-opentype")},
    {wxT("woff"), wxT("application/font-woff")},
    {wxT("woff2"), wxT("application/font-woff2")},
    {wxT("ttf"), wxT("font/ttf")},
    {wxT("otf"), wxT("font/otf")},
    {wxT("woff"), wxT("font/woff")},
    {wxT("woff2"), wxT("font/woff2")},
};

tsDocumentTemplate* MakeFontTemplate()
{
    return new tsFileDocumentTemplate(wxCLASSINFO(qbFontDocument), nullptr, wxT("Font document"),
                                      wxT("font-document"), wxT("otf"));
}

// A chooser supplied by the module's services replaces the standard dialog. An empty result means
// that the user cancelled.
wxString ChooseFontFile(wxWindow* parent, const wxString& title, const wxString& folder,
                        const wxString& wildcard)
{
    const long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    if (qbModule::GetServices().chooseFile)
        return qbModule::GetServices().chooseFile(parent, title, folder, wxString(), wildcard, style);
    wxFileDialog dialog(parent, title, folder, wxString(), wildcard, style, wxDefaultPosition, wxDefaultSize,
                        wxT("filedlg"));
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

} // namespace

// Resets the font fields only; the file fields inherited from the base are left as they are.
void qbFontDocumentProperties::Init()
{
    m_embed = true;
    m_family.clear();
    m_weight = kUnspecified;
    m_style = kUnspecified;
}

// Copies the font fields without the file name, data id and other base fields, which Copy takes
// over as well.
void qbFontDocumentProperties::CopyFont(const qbFontDocumentProperties& other)
{
    m_embed = other.m_embed;
    m_family = other.m_family;
    m_weight = other.m_weight;
    m_style = other.m_style;
}

void qbFontDocumentProperties::Copy(const qbFontDocumentProperties& other)
{
    if (this == &other)
        return;
    tsFileDocumentProperties::Copy(other);
    CopyFont(other);
}

bool qbFontDocumentProperties::operator==(const qbFontDocumentProperties& other) const
{
    return tsFileDocumentProperties::operator==(other) && m_embed == other.m_embed &&
           m_family == other.m_family && m_weight == other.m_weight && m_style == other.m_style;
}

// The second parameter is ignored. The command processor's -1 sets no limit on the number of
// commands kept for undo.
qbFontDocument::qbFontDocument(const wxString& title, const wxString&)
    : tsMediaObjectDocument(title), m_commandProcessor(std::make_unique<wxCommandProcessor>(-1))
{
    SetTypeName(wxT("font-document"));
    SetIconName(wxT("fontdocument"));
}

qbFontDocument::~qbFontDocument()
{
    // The base removes a detached document's temporary file through the data id it finds in the
    // record it owns; a font document keeps its id in its own record.
    if (IsDetached() && !m_fontProperties.GetDataId().empty() && wxFileExists(m_fontProperties.GetDataId()))
        wxRemoveFile(m_fontProperties.GetDataId());
}

// The family is the file name without folder and extension, not a name read from the font:
// "fonts/Sample-Bold.ttf" gives "Sample-Bold". The title is set only when it differs, which avoids
// a needless change.
void qbFontDocument::TakeNamesFrom(const wxString& path)
{
    const wxString family = wxFileName(path).GetName();
    m_fontProperties.SetFamily(family);
    if (GetTitle() != family)
        SetTitle(family);
}

// Creates the document without asking the user. Data of another kind, or none, gives an empty font
// document; with file data, a path that is empty, absent or refused by ImportFile makes the
// creation fail.
bool qbFontDocument::InitialiseNew(int flags, wxObject* data)
{
    auto* fileData = wxDynamicCast(data, tsMediaObjectDocumentData);
    if (!fileData)
        return tsDocument::InitialiseNew(flags, data);
    if (!tsDocument::InitialiseNew(flags, data))
        return false;
    const wxString& path = fileData->GetPath();
    if (path.empty() || !wxFileName::FileExists(path) || !ImportFile(path))
        return false;
    TakeNamesFrom(path);
    Save(tsSAVE_NO_PROMPT);
    return true;
}

// The interactive way in. Cancelling the title or the file dialog returns false before anything
// has been imported.
bool qbFontDocument::OnNewDocument(wxWindow* parent, int flags, wxObject* data)
{
    if (flags & 2)
        return true;
    if ((flags & tsNEW_DOCUMENT_ASK_TITLE) && !tsDocument::OnNewDocument(parent, flags, data))
        return false;
    // The dialog opens in the project file's folder; without a project the folder is left empty.
    const wxString folder = GetProject() ? wxPathOnly(GetProject()->GetFilename()) : wxString();
    const wxString path =
        ChooseFontFile(parent, _("Choose an existing font file"), folder, GetFileWildcard());
    if (path.empty())
        return false;
    // The dialog's place is repainted before the file is read; without a main window there is no
    // screen to show a busy cursor on.
    tsProjectManager* manager = tsProjectManager::Get();
    wxWindow* frame = manager ? manager->GetMainFrame() : nullptr;
    if (frame)
        frame->Update();
    // The busy cursor lasts until the function returns, so it covers the import and is removed on
    // failure too.
    std::unique_ptr<wxBusyCursor> busy(frame ? new wxBusyCursor : nullptr);
    if (!ImportFile(path))
        return false;
    TakeNamesFrom(path);
    return true;
}

bool qbFontDocument::WriteContent(wxOutputStream& stream)
{
    // A read-only project counts as success although nothing is written to the stream.
    if (GetProject() && GetProject()->IsReadOnly())
        return true;
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    const qbFontDocumentProperties& properties = m_fontProperties;
    records.WriteString(properties.GetDataFileName(), wxT("data-filename"));
    records.WriteString(properties.GetDescription(), wxT("description"));
    records.WriteString(properties.GetDataId(), wxT("file-data-id"));
    records.WriteString(properties.GetMimeType(), wxT("mime-type"));
    records.WriteString(properties.GetFamily(), wxT("font-family"));
    records.WriteString(properties.GetWeight(), wxT("font-weight"));
    records.WriteString(properties.GetStyle(), wxT("font-style"));
    records.WriteBool(properties.GetEmbed(), wxT("embed-font"));
    records.WriteEnd();
    return true;
}

// Records are recognised by name, so their order is free and unknown ones are skipped. A property
// whose record is absent keeps the value it had before.
bool qbFontDocument::ReadContent(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    qbFontDocumentProperties& properties = m_fontProperties;
    wxVariant record;
    while (!stream.Eof() && records.ReadVariant(record)) {
        const wxString name = record.GetName();
        // Handled before the text conversion below, because this is the one property taken as a
        // boolean.
        if (name == wxT("embed-font")) {
            properties.SetEmbed(record.GetBool());
            continue;
        }
        // Values stored under another type are turned into text, so a weight held as the number
        // 700 is read as "700".
        const wxString value = record.GetType() == wxT("string") ? record.GetString() : record.MakeString();
        if (name == wxT("data-filename"))
            properties.SetDataFileName(value);
        else if (name == wxT("filename") && !value.empty())
            properties.SetDataFileName(value);
        else if (name == wxT("file-data-id"))
            properties.SetDataId(value);
        else if (name == wxT("description"))
            properties.SetDescription(value);
        else if (name == wxT("mime-type"))
            properties.SetMimeType(value);
        else if (name == wxT("font-family"))
            properties.SetFamily(value);
        else if (name == wxT("font-weight"))
            properties.SetWeight(value);
        else if (name == wxT("font-style"))
            properties.SetStyle(value);
    }
    return true;
}

// Shared first step of Clone and Duplicate. The data id is deliberately absent from the copied
// properties: the callers provide the copy's data afterwards, and sharing the id would tie two
// documents to the same data.
qbFontDocument* qbFontDocument::MakeCopy(tsProject* project)
{
    // The properties come from the stored content, so an unloaded document must be read before
    // they are copied.
    if (!IsLoaded())
        LoadContent();
    auto* copy = new qbFontDocument(GetTitle(), wxString());
    copy->CopyAttributes(*this);
    copy->SetProject(project);
    tsProjectManager* manager = tsProjectManager::Get();
    // A document being moved keeps its identity; otherwise the receiving project hands out a new
    // id, and without a project none is set here.
    if (manager && manager->IsMovingDocuments())
        copy->SetId(GetId());
    else if (project)
        copy->SetId(project->TakeNextId());
    qbFontDocumentProperties& target = copy->m_fontProperties;
    target.SetDescription(m_fontProperties.GetDescription());
    target.SetDataFileName(m_fontProperties.GetDataFileName());
    target.SetMimeType(m_fontProperties.GetMimeType());
    target.SetEmbed(m_fontProperties.GetEmbed());
    target.SetFamily(m_fontProperties.GetFamily());
    target.SetWeight(m_fontProperties.GetWeight());
    target.SetStyle(m_fontProperties.GetStyle());
    return copy;
}

tsDocument* qbFontDocument::Clone(tsProject* project)
{
    qbFontDocument* copy = MakeCopy(project);
    GiveCopyItsData(copy, project);
    return copy;
}

// Differs from Clone only in how the data is given: the copy is detached. The destructor treats a
// detached document's data id as a file path and removes that file.
tsDocument* qbFontDocument::Duplicate(tsProject* project)
{
    qbFontDocument* copy = MakeCopy(project);
    GiveCopyDetachedData(copy, project);
    return copy;
}

// All checks come before the first change, so a refused file leaves the record untouched. After
// that the name, a fresh data id and the type are set before ImportFileData, which is handed
// nothing but the path.
bool qbFontDocument::ImportFile(const wxString& path)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    // A book would carry a rule for a face no reader can draw.
    const wxString refusal = FontFileRefusal(path);
    if (!refusal.empty()) {
        // The message is passed as an argument, so a percent sign in it is not taken for a format
        // code.
        wxLogError("%s", refusal);
        return false;
    }
    // Only the file name is kept, under a fixed folder: "/home/me/Sample.otf" becomes
    // "fonts/Sample.otf".
    m_fontProperties.SetDataFileName(wxT("fonts/") + wxFileName(path).GetFullName());
    m_fontProperties.SetDataId(NewDataId());
    m_fontProperties.SetMimeType(GetMimeTypeForFile(path));
    return ImportFileData(path);
}

// Goes by the extension alone, ignoring case; an unknown extension gives an empty type, which
// ImportFile stores without failing.
wxString qbFontDocument::GetMimeTypeForFile(const wxString& path) const
{
    const wxString extension = wxFileName(path).GetExt();
    for (const FontType& row : kFontTypes)
        if (extension.IsSameAs(row.extension, false))
            return row.mimeType;
    return wxString();
}

// Adds to what the caller already has and skips duplicates. An empty array receives seven types
// from the eight rows, since ttf and otf share their first one.
void qbFontDocument::GetMimeTypeChoices(wxArrayString& choices) const
{
    for (const FontType& row : kFontTypes)
        if (choices.Index(row.mimeType, true) == wxNOT_FOUND)
            choices.Add(row.mimeType);
}

// Labels and patterns alternate, separated by bars. The patterns are part of the translated texts,
// so a translation must keep each bar and pattern intact.
wxString qbFontDocument::GetFileWildcard() const
{
    wxString wildcard = _("TrueType Files (*.ttf)|*.ttf");
    wildcard << wxT("|") << _("OpenType Files (*.otf)|*.otf");
    wildcard << wxT("|") << _("WOFF Files (*.woff;*.woff2)|*.woff;*.woff2");
    wildcard << wxT("|") << _("All files (*)|*");
    return wildcard;
}

// The name must equal the type name used in the constructor and the template, or the factory would
// not be found for font documents.
void InstallFontDocumentType()
{
    SetDocumentTemplateFactory(wxT("font-document"), MakeFontTemplate);
}
