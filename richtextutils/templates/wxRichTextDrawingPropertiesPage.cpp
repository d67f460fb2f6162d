/*
 * Builds and runs the dialog page that edits one drawing held as a bitmap, as SVG text and as
 * MathML text, together with its name, tag, box style and alternative text. The shared state is
 * m_drawingInfo: bitmap operations change it at once, while typed fields and source text stay in
 * their controls until TransferDataFromWindow copies them over. Button handlers work out from the
 * event id which side is meant and pass on to methods that return whether they succeeded.
 * Operations that need the current source, such as preview and SVG conversion, therefore run the
 * transfer first. OnUpdateUI enables or disables the controls from the read-only flag, the bitmap
 * and the resource choice.
 */
#include "richtextutils/templates/wxRichTextDrawingPropertiesPage.h"
#include "richtextutils/wxRichTextResampleImageDialog.h"
#include "richtextutils/BoxStyleChoice.h"
#include "richtextutils/templates/PictureBlockEditing.h"
#include "richtextutils/wxImageFieldProperties.h"
#include "richtextutils/templates/wxRichTextDrawingEditingServices.h"

#include "foundation/PictureHeaders.h"
#include "foundation/SafeSave.h"
#include "foundation/TextFiles.h"
#include "foundation/wxImageBlock.h"
#include "richtextutils/wxRichTextEditorCustomFunctionality.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "ui/wxUICustomization.h"

#include <algorithm>
#include <cstring>
#include <map>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextbackgroundpage.h>
#include <wx/richtext/richtextborderspage.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextmarginspage.h>
#include <wx/richtext/richtextsizepage.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/wfstream.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextDrawingPropertiesPage, wxRichTextDialogPage);
IMPLEMENT_HELP_PROVISION(wxRichTextDrawingPropertiesPage)
// The source editor's own base keeps no class information; the styled text control's does.
wxIMPLEMENT_CLASS(wxDrawingCodeEditorCtrl, wxStyledTextCtrl);

// Shared by all pages of this class and read while the controls are being made, so a value set
// after a page is created does not reach that page's help texts.
wxUICustomization* wxRichTextDrawingPropertiesPage::sm_uiCustomization = nullptr;

namespace {

// A drawing's source is text a writer reads and edits; a file far beyond that is not one.
constexpr wxFileOffset kLargestSourceFile = 32 * 1024 * 1024;
// Pixels. The pair is both the minimum size of the bitmap view and the box that ShowBitmap scales
// pictures into, so the two uses stay in step.
constexpr int kViewerWidth = 280;
constexpr int kViewerHeight = 215;
// A block of this type gets no format name in the label under the bitmap; its dimensions and byte
// count are still shown.
constexpr int kCatchAllImageType = 50;

// Clipboard format names. Copying and pasting both go through these constants, so changing one
// also changes what this page recognises when it pastes.
const char* const kSVGFormat = "image/svg+xml";
const char* const kMathMLFormat = "MathML";
const char* const kPNGFormat = "PNG";

// Local time to the second, with the largest unit first and fixed-width fields, so that comparing
// two stamps as plain text also orders them by time.
wxString Now()
{
    return wxDateTime::Now().Format("%Y-%m-%d %H:%M:%S");
}

// A file dialog filter is a list of description and pattern pairs joined by bars. The pair added
// here goes last, so the first filter of the caller stays the default choice.
wxString WithAllFiles(const wxString& filter)
{
    return filter + "|" + _("All Files (*.*)|*.*");
}

// The folders last used by each kind of file dialog, for the whole run.
wxString& FolderMemory(const wxString& kind)
{
    // Indexing creates an empty entry for a kind not seen before, which leaves the starting folder
    // open. Map entries do not move when others are added, so callers may hold the returned
    // reference while a modal dialog is up.
    static std::map<wxString, wxString> folders;
    return folders[kind];
}

// Opens and closes the clipboard by itself and answers false when it is already open. A caller
// must therefore ask before opening the clipboard for its own reading, as PasteSource does.
bool ClipboardOffers(const std::initializer_list<wxDataFormat>& formats)
{
    wxClipboard* clipboard = wxTheClipboard;
    if (!clipboard || clipboard->IsOpened() || !clipboard->Open())
        return false;
    bool offered = false;
    for (const wxDataFormat& format : formats)
        offered = offered || clipboard->IsSupported(format);
    clipboard->Close();
    return offered;
}

// The clipboard text of a custom format, as UTF-8.
bool ReadCustomText(const char* formatName, wxString& text)
{
    // The clipboard must already be open here. Empty data counts as not read, which lets
    // PasteSource fall back to plain text.
    wxCustomDataObject data{wxDataFormat(formatName)};
    if (!wxTheClipboard->GetData(data) || data.GetSize() == 0)
        return false;
    // The size is passed explicitly because clipboard bytes need not end in a null.
    text = wxString::FromUTF8(static_cast<const char*>(data.GetData()), data.GetSize());
    return true;
}

// The caller takes over the returned object; CopySource gives it to a composite, which then owns
// it. SetData copies the bytes, so the temporary UTF-8 buffer may go when the function returns.
// The length counts bytes and leaves out the terminating null.
wxCustomDataObject* CustomText(const char* formatName, const wxString& text)
{
    auto* data = new wxCustomDataObject(wxDataFormat(formatName));
    const wxScopedCharBuffer utf8 = text.utf8_str();
    data->SetData(utf8.length(), utf8.data());
    return data;
}

wxString WithXMLDeclaration(const wxString& text)
{
    // A second declaration would make the XML malformed, so text that has one is returned
    // unchanged. The space in the search string matters: without it a line starting with
    // "<?xml-stylesheet" would pass for a declaration.
    if (text.Contains("<?xml "))
        return text;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text;
}

} // namespace

wxDrawingCodeEditorCtrl::wxDrawingCodeEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style)
    : wxCodeEditorCtrl(parent, id, pos, size, style)
{
    SetFileName("XML", true);
}

wxRichTextDrawingPropertiesPage::wxRichTextDrawingPropertiesPage(wxWindow* parent, wxWindowID id,
                                                                 const wxPoint& pos, const wxSize& size,
                                                                 long style)
{
    // The result is dropped, as a constructor cannot return it. Code that must know whether
    // creation failed can use the default constructor and call Create itself.
    Create(parent, id, pos, size, style);
}

// The base window has to exist before CreateControls, since the notebook is made as its child.
// When the base fails, no control is made and the control pointers are not set here.
bool wxRichTextDrawingPropertiesPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
{
    if (!wxRichTextDialogPage::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

// The validators made here hold the addresses of fields inside m_drawingInfo. New values must be
// assigned into that object, and it must live as long as the controls do. The order in which pages
// are added counts too: Properties is 0, Bitmap 1, SVG 2 and MathML 3, and MakePNG selects page 1
// by number.
void wxRichTextDrawingPropertiesPage::CreateControls()
{
    // Spacing and field sizes are given in dialog units, which follow the font, and turned into
    // pixels here.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(sm_uiCustomization);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    top->Add(m_notebook, 1, wxEXPAND | wxALL, border);
    wxRichTextDrawingInfo& info = m_drawingInfo;

    // Properties.
    auto* properties = new wxPanel(m_notebook, ID_PROPERTIES_PANEL);
    m_notebook->AddPage(properties, _("Properties"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    properties->SetSizer(column);
    auto* heading = new wxStaticText(properties, wxID_STATIC, wxEmptyString);
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(bold);
    heading->SetLabel(_("Drawing properties"));
    column->Add(heading, 0, wxALL, border);
    column->Add(new wxStaticLine(properties, wxID_STATIC), 0, wxEXPAND | wxALL, border);
    // Zero rows means that rows are added as needed. Items fill the two columns from left to
    // right, so each row has to add exactly two items or the later labels and fields change sides.
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    column->Add(grid, 0, wxEXPAND);
    const int fieldWidth = properties->ConvertDialogToPixels(wxSize(173, 0)).x;
    const auto row = [&](const wxString& label, wxWindow* control, const wxString& helpText) {
        grid->Add(new wxStaticText(properties, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                  border);
        grid->Add(control, 0, wxEXPAND | wxALL, border);
        help(control, helpText);
    };
    auto* name =
        new wxTextCtrl(properties, ID_NAME, wxEmptyString, wxDefaultPosition, wxSize(fieldWidth, -1));
    // SetValidator keeps its own clone, so passing a temporary is fine; the clone still points at
    // the same field of m_drawingInfo.
    name->SetValidator(wxGenericValidator(&info.m_name));
    row(_("&Name:"), name, _("Optional unique name to eliminate duplicate images."));
    // These are suggestions only: the combo box is editable, so another tag can be typed. The
    // first entry is empty, for no tag.
    const wxString tags[] = {wxString(), "drawing", "math", "bitmap", "chart", "symbol"};
    auto* tag = new wxComboBox(properties, ID_TAG, wxEmptyString, wxDefaultPosition, wxSize(fieldWidth, -1),
                               WXSIZEOF(tags), tags);
    tag->SetValidator(wxGenericValidator(&info.m_tag));
    row(_("&Tag:"), tag, _("A user-defined tag for identifying types of drawing."));
    // Read-only and without a validator. UpdateBoxStyles fills the list, and a choice reaches
    // m_drawingInfo through OnBoxStyleSelected as part of the attributes, not in the general
    // transfer.
    m_boxStyleCtrl = new wxComboBox(properties, ID_BOX_STYLE, wxEmptyString, wxDefaultPosition,
                                    wxSize(fieldWidth, -1), 0, nullptr, wxCB_READONLY);
    row(_("Box &style:"), m_boxStyleCtrl, _("An optional box style name."));
    auto* alt = new wxTextCtrl(properties, ID_ALT, wxEmptyString, wxDefaultPosition,
                               wxSize(fieldWidth, properties->ConvertDialogToPixels(wxSize(0, 28)).y),
                               wxTE_MULTILINE);
    alt->SetValidator(wxGenericValidator(&info.m_alt));
    row(_("A&lternative text:"), alt, _("Optional alternative text for the image."));
    // Takes the label cell of this row, so that the check box lands in the second column under the
    // other fields.
    grid->AddSpacer(0);
    auto* preserve = new wxCheckBox(properties, ID_PRESERVE_FORMAT, _("&Preserve original format"));
    preserve->SetValidator(wxGenericValidator(&info.m_preserveOriginalFormat));
    help(preserve, _("Check to prevent conversion of this image to JPEG."));
    grid->Add(preserve, 0, wxALL, border);

    // Bitmap.
    auto* bitmap = new wxPanel(m_notebook, ID_BITMAP_PANEL);
    m_notebook->AddPage(bitmap, _("Bitmap"));
    auto* bitmapColumn = new wxBoxSizer(wxVERTICAL);
    bitmap->SetSizer(bitmapColumn);
    auto* bitmapRow = new wxBoxSizer(wxHORIZONTAL);
    bitmapColumn->Add(bitmapRow, 1, wxEXPAND);
    m_bitmapView = new wxStaticBitmap(bitmap, ID_BITMAP_VIEW, wxNullBitmap, wxDefaultPosition,
                                      wxSize(kViewerWidth, kViewerHeight), wxBORDER_SUNKEN);
    // Without a minimum size, the view could shrink to nothing while it holds no bitmap.
    m_bitmapView->SetMinSize(wxSize(kViewerWidth, kViewerHeight));
    bitmapRow->Add(m_bitmapView, 1, wxEXPAND | wxALL, border);
    auto* bitmapButtons = new wxBoxSizer(wxVERTICAL);
    bitmapRow->Add(bitmapButtons, 0, wxEXPAND);
    // The update handler is bound on the page and not on the button, because these events travel
    // up from a control to its parents. Click handlers are bound separately, so a button added
    // here needs a second Bind.
    const auto button = [&](wxWindow* parent, wxSizer* sizer, int id, const wxString& label,
                            const wxString& helpText) {
        auto* made = new wxButton(parent, id, label);
        help(made, helpText);
        sizer->Add(made, 0, wxEXPAND | wxALL, border);
        Bind(wxEVT_UPDATE_UI, &wxRichTextDrawingPropertiesPage::OnUpdateUI, this, id);
        return made;
    };
    wxButton* import =
        button(bitmap, bitmapButtons, ID_BITMAP_IMPORT, _("&Import"), _("Imports an image from a file."));
    button(bitmap, bitmapButtons, ID_BITMAP_EXPORT, _("E&xport"), _("Exports the image to a file."));
    button(bitmap, bitmapButtons, ID_BITMAP_COPY, _("&Copy"), _("Copies the image to the clipboard."));
    button(bitmap, bitmapButtons, ID_BITMAP_PASTE, _("Pas&te"), _("Pastes an image from the clipboard."));
    button(bitmap, bitmapButtons, ID_BITMAP_RESAMPLE, _("&Resample"), _("Changes the resolution of the picture."));
    button(bitmap, bitmapButtons, ID_BITMAP_CLEAR, _("Clea&r"), _("Clears the image."));
    bitmapButtons->AddStretchSpacer();
    button(bitmap, bitmapButtons, ID_BITMAP_EDIT, _("&Edit"), _("Edits the image in an external application."));
    button(bitmap, bitmapButtons, ID_BITMAP_CONFIGURE, _("Config&ure"), _("Configure editors for this format."));
    Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnEditExternally, this, ID_BITMAP_EDIT);
    Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnConfigureEditors, this, ID_BITMAP_CONFIGURE);
    m_bitmapLabel = new wxStaticText(bitmap, wxID_STATIC, " ");
    bitmapColumn->Add(m_bitmapLabel, 0, wxEXPAND | wxALL, border);

    // Both calls must come after the Bitmap page has been added and before the SetPage calls
    // below, which use the editor pointers set there.
    AddSourceTab(true);
    AddSourceTab(false);

    for (int id : {ID_NAME, ID_BOX_STYLE, ID_ALT, ID_PRESERVE_FORMAT})
        Bind(wxEVT_UPDATE_UI, &wxRichTextDrawingPropertiesPage::OnUpdateUI, this, id);
    Bind(wxEVT_COMBOBOX, &wxRichTextDrawingPropertiesPage::OnBoxStyleSelected, this, ID_BOX_STYLE);
    Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnImportBitmap, this, ID_BITMAP_IMPORT);
    Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnExportBitmap, this, ID_BITMAP_EXPORT);
    Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnCopyBitmap, this, ID_BITMAP_COPY);
    Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnPasteBitmap, this, ID_BITMAP_PASTE);
    Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnClearBitmap, this, ID_BITMAP_CLEAR);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ResampleBitmap(); }, ID_BITMAP_RESAMPLE);
    // The header must keep the ids import, export, copy, paste and clear consecutive and in this
    // order on both tabs. With first as ID_SVG_IMPORT, first + 2 is the SVG copy button; an id
    // inserted between them would send clicks to the wrong handler.
    for (int first : {int(ID_SVG_IMPORT), int(ID_MATHML_IMPORT)}) {
        Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnImportSource, this, first);
        Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnExportSource, this, first + 1);
        Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnCopySource, this, first + 2);
        Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnPasteSource, this, first + 3);
        Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnClearSource, this, first + 4);
    }
    m_svgEditor->SetPage(this);
    m_mathMLEditor->SetPage(this);
    import->SetFocus();
}

// Builds the SVG or the MathML tab from one body of code. The two differ in their ids, in the
// fields their validators point to, in the members that receive the controls, and in the PNG
// button and method list that only SVG has.
void wxRichTextDrawingPropertiesPage::AddSourceTab(bool isSVG)
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(sm_uiCustomization);
    // Distance from an SVG id to its MathML counterpart. It works only while the header lists the
    // shared ids of both tabs in the same order and with the same gaps; OnUpdateUI subtracts the
    // same distance to get back.
    const int offset = isSVG ? 0 : ID_MATHML_PANEL - ID_SVG_PANEL;
    auto* panel = new wxPanel(m_notebook, ID_SVG_PANEL + offset);
    m_notebook->AddPage(panel, isSVG ? _("SVG") : _("MathML"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(column);

    auto* resourceRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(resourceRow, 0, wxEXPAND);
    // wxRB_GROUP starts a new radio group, and the XML button made below without that flag joins
    // it. Setting either of the two therefore clears the other.
    auto* useResource = new wxRadioButton(panel, ID_SVG_USE_RESOURCE + offset, _("Use resource:"),
                                          wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    help(useResource, _("Use a resource for this image."));
    resourceRow->Add(useResource, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* resource = new wxChoice(panel, ID_SVG_RESOURCE + offset, wxDefaultPosition,
                                  wxSize(panel->ConvertDialogToPixels(wxSize(160, 0)).x, -1));
    // A choice can only select a string it already contains, so TransferDataToWindow fills the
    // list before it runs the validators.
    resource->SetValidator(
        wxGenericValidator(isSVG ? &m_drawingInfo.m_svgResource : &m_drawingInfo.m_mathMLResource));
    help(resource, _("An image resource in the project."));
    resourceRow->Add(resource, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* useXML = new wxRadioButton(panel, ID_SVG_USE_XML + offset, _("Use XML:"));
    useXML->SetValue(true);
    help(useXML, _("Use provided XML for the image."));
    column->Add(useXML, 0, wxALL, border);

    auto* editorRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(editorRow, 1, wxEXPAND);
    auto* editor = new wxDrawingCodeEditorCtrl(panel, ID_SVG_EDITOR + offset, wxDefaultPosition,
                                               panel->ConvertDialogToPixels(wxSize(67, 62)));
    editorRow->Add(editor, 1, wxEXPAND | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    editorRow->Add(buttons, 0, wxEXPAND);
    // The rows list the SVG ids; the loop adds the offset, so the same table serves MathML. Clicks
    // on these five are bound at the end of CreateControls, those on the buttons further down
    // right here.
    const struct
    {
        int id;
        wxString label;
        wxString help;
    } rows[] = {{ID_SVG_IMPORT, _("&Import"), _("Imports an image from a file.")},
                {ID_SVG_EXPORT, _("E&xport"), _("Exports the image to a file.")},
                {ID_SVG_COPY, _("&Copy"), _("Copies the image to the clipboard.")},
                {ID_SVG_PASTE, _("Pas&te"), _("Pastes an image from the clipboard.")},
                {ID_SVG_CLEAR, _("Clea&r"), _("Clears the image.")}};
    for (const auto& row : rows) {
        auto* made = new wxButton(panel, row.id + offset, row.label);
        help(made, row.help);
        buttons->Add(made, 0, wxEXPAND | wxALL, border);
        Bind(wxEVT_UPDATE_UI, &wxRichTextDrawingPropertiesPage::OnUpdateUI, this, row.id + offset);
    }
    buttons->AddStretchSpacer();
    auto* preview = new wxButton(panel, ID_SVG_PREVIEW + offset, _("&Preview"));
    help(preview, _("Previews the image in a web browser."));
    buttons->Add(preview, 0, wxEXPAND | wxALL, border);
    Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnPreviewSource, this, ID_SVG_PREVIEW + offset);
    auto* edit = new wxButton(panel, ID_SVG_EDIT + offset, _("&Edit"));
    help(edit, _("Edits the image in an external application."));
    buttons->Add(edit, 0, wxEXPAND | wxALL, border);
    auto* configure = new wxButton(panel, ID_SVG_CONFIGURE + offset, _("Config&ure"));
    help(configure, _("Configure editors for this format."));
    buttons->Add(configure, 0, wxEXPAND | wxALL, border);
    Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnEditExternally, this, ID_SVG_EDIT + offset);
    Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnConfigureEditors, this, ID_SVG_CONFIGURE + offset);
    for (int id : {ID_SVG_USE_RESOURCE, ID_SVG_RESOURCE, ID_SVG_USE_XML, ID_SVG_PREVIEW, ID_SVG_EDIT, ID_SVG_CONFIGURE})
        Bind(wxEVT_UPDATE_UI, &wxRichTextDrawingPropertiesPage::OnUpdateUI, this, id + offset);

    // These ids carry no offset because they exist on the SVG tab alone.
    if (isSVG) {
        auto* makePNG = new wxButton(panel, ID_SVG_MAKE_PNG, _("&Make PNG"));
        help(makePNG,
             _("Creates a PNG from the SVG file, if a suitable converter is configured in the application."));
        buttons->Add(makePNG, 0, wxEXPAND | wxALL, border);
        Bind(wxEVT_UPDATE_UI, &wxRichTextDrawingPropertiesPage::OnUpdateUI, this, ID_SVG_MAKE_PNG);
        Bind(wxEVT_BUTTON, &wxRichTextDrawingPropertiesPage::OnMakePNG, this, ID_SVG_MAKE_PNG);
        auto* methodRow = new wxBoxSizer(wxHORIZONTAL);
        column->Add(methodRow, 0, wxEXPAND);
        methodRow->Add(new wxStaticText(panel, wxID_STATIC, _("&Method:")), 0,
                       wxALIGN_CENTER_VERTICAL | wxALL, border);
        const wxString methods[] = {_("Default"), _("Inline"), _("Image"), _("Object"), _("Embed")};
        auto* method =
            new wxChoice(panel, ID_SVG_METHOD, wxDefaultPosition, wxDefaultSize, WXSIZEOF(methods), methods);
        method->SetSelection(0);
        method->SetValidator(wxGenericValidator(&m_drawingInfo.m_svgMode));
        help(method, _("How to generate code for the image."));
        methodRow->Add(method, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        m_svgUseResource = useResource;
        m_svgUseXML = useXML;
        m_svgResource = resource;
        m_svgEditor = editor;
    } else {
        m_mathMLUseResource = useResource;
        m_mathMLUseXML = useXML;
        m_mathMLResource = resource;
        m_mathMLEditor = editor;
    }
}

// Fills the lists first, then lets the base class run the validators, then shows the bitmap and
// loads the editors. The two resource lists must be complete before the validators try to select a
// name in them.
bool wxRichTextDrawingPropertiesPage::TransferDataToWindow()
{
    for (wxChoice* choice : {m_svgResource, m_mathMLResource}) {
        // Clearing first keeps a repeated transfer from adding the names twice; freezing avoids
        // repainting while the list is rebuilt.
        choice->Freeze();
        choice->Clear();
        choice->Append(m_resourceNames);
        choice->Thaw();
    }
    if (m_richTextCtrl && m_richTextCtrl->GetBuffer().GetStyleSheet())
        UpdateBoxStyles(m_richTextCtrl->GetBuffer().GetStyleSheet(),
                        m_drawingInfo.m_attributes.GetTextBoxAttr().GetBoxStyleName());
    wxRichTextDialogPage::TransferDataToWindow();
    ShowBitmap();
    for (bool isSVG : {true, false}) {
        wxDrawingCodeEditorCtrl* editor = GetSourceEditor(isSVG);
        // An editor is null once ReleaseEditors has run. That side is then skipped, its radio
        // buttons included.
        if (!editor)
            continue;
        editor->SetFileName("XML", true);
        editor->LoadText(isSVG ? m_drawingInfo.m_svg : m_drawingInfo.m_mathML);
        editor->UpdateScrollWidth();
        const wxString& resource = isSVG ? m_drawingInfo.m_svgResource : m_drawingInfo.m_mathMLResource;
        // A stored resource name decides the radio buttons: if there is one, the tab shows the
        // resource as its source even when XML text is present as well.
        GetResourceCtrl(isSVG)->SetStringSelection(resource);
        if (!resource.empty())
            GetUseResourceCtrl(isSVG)->SetValue(true);
        else
            (isSVG ? m_svgUseXML : m_mathMLUseXML)->SetValue(true);
    }
    return true;
}

// The base class lets the validators write the plain fields first; the loop then settles the
// source of each side. Afterwards a side has either text or a resource name and never both, unless
// its editor is gone and the stored values were left as they were.
bool wxRichTextDrawingPropertiesPage::TransferDataFromWindow()
{
    if (!wxRichTextDialogPage::TransferDataFromWindow())
        return false;
    // Only reflects the bitmap as it is now; UpdateBitmapFromSVG sets the flag again after it has
    // made a new one.
    m_drawingInfo.m_showImage = HasBitmap();
    for (bool isSVG : {true, false}) {
        wxString& source = isSVG ? m_drawingInfo.m_svg : m_drawingInfo.m_mathML;
        wxString& resource = isSVG ? m_drawingInfo.m_svgResource : m_drawingInfo.m_mathMLResource;
        wxString& time = isSVG ? m_drawingInfo.m_svgTime : m_drawingInfo.m_mathMLTime;
        if (SourceFromResource(isSVG)) {
            wxChoice* choice = GetResourceCtrl(isSVG);
            // With nothing selected in the list, the stored name becomes empty.
            resource = choice->GetSelection() == wxNOT_FOUND ? wxString() : choice->GetStringSelection();
            source.clear();
            // The MathML side keeps its time as it was, as a resource names no text of its own.
            if (isSVG)
                time = Now();
            continue;
        }
        wxDrawingCodeEditorCtrl* editor = GetSourceEditor(isSVG);
        if (!editor)
            continue;
        const wxString text = editor->GetAllText();
        // The comparison has to come before the assignment below, otherwise the texts would be
        // equal and no edit would be stamped. Text that was loaded and left alone keeps its old
        // time.
        if (text != source)
            time = Now();
        source = text;
        resource.clear();
    }
    return true;
}

// Before the radio button exists the answer is false, meaning that the source is XML text.
bool wxRichTextDrawingPropertiesPage::SourceFromResource(bool isSVG) const
{
    wxRadioButton* use = GetUseResourceCtrl(isSVG);
    return use && use->GetValue();
}

void wxRichTextDrawingPropertiesPage::UpdateBoxStyles(wxRichTextStyleSheet* styleSheet,
                                                      const wxString& boxStyleName)
{
    // While the flag is set, OnBoxStyleSelected returns at once, so a selection event raised by
    // filling the list is not taken for a choice by the user.
    m_updatingBoxStyles = true;
    FillBoxStyleList(*m_boxStyleCtrl, styleSheet, boxStyleName);
    m_updatingBoxStyles = false;
}

// Does nothing without a style sheet or outside a formatting dialog, as both are needed to apply a
// style.
void wxRichTextDrawingPropertiesPage::OnBoxStyleSelected(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextStyleSheet* sheet = m_richTextCtrl ? m_richTextCtrl->GetBuffer().GetStyleSheet() : nullptr;
    wxRichTextFormattingDialog* dialog = wxRichTextFormattingDialog::GetDialog(this);
    if (m_updatingBoxStyles || !sheet || !dialog)
        return;
    // The style is applied to the dialog's attributes, and the result is copied back here. The
    // next TransferDataToWindow reads the box style name from this copy.
    if (ApplyChosenBoxStyle(*dialog, *m_boxStyleCtrl, sheet))
        m_drawingInfo.m_attributes = dialog->GetAttributes();
}

// Decides whether a drawing counts as having a picture. The bitmap buttons, the label, the export
// and the m_showImage flag rely on it.
bool wxRichTextDrawingPropertiesPage::HasBitmap() const
{
    return m_drawingInfo.m_imageBlock.IsOk() && m_drawingInfo.m_imageBlock.GetDataSize() > 0;
}

// Called after each change of the image block. Without a decodable picture it leaves the view and
// the label alone; emptying them is done by ClearBitmap.
void wxRichTextDrawingPropertiesPage::ShowBitmap()
{
    wxImage image;
    if (!HasBitmap() || !m_drawingInfo.m_imageBlock.Load(image) || !image.IsOk())
        return;
    // Taken before the scaling below, so that the label gives the real dimensions and not those of
    // the reduced view.
    m_bitmapSize = image.GetSize();
    // The viewer shows the whole picture, made smaller when it is larger than the viewer.
    const double scale =
        std::min({1.0, double(kViewerWidth) / image.GetWidth(), double(kViewerHeight) / image.GetHeight()});
    // A 1120 x 430 picture has the ratios 0.25 and 0.5; the smaller one wins and gives 280 x 107.
    // The lower bound of 1 is for thin strips: at 0.25 a height of 2 would truncate to 0, which is
    // no valid image size. Smaller pictures are not enlarged.
    if (scale < 1.0)
        image.Rescale(std::max(1, int(image.GetWidth() * scale)), std::max(1, int(image.GetHeight() * scale)),
                      wxIMAGE_QUALITY_HIGH);
    if (m_bitmapView)
        m_bitmapView->SetBitmap(wxBitmap(image));
    UpdateBitmapLabel();
}

// Joins format, size in pixels and byte count, for example "PNG 640 x 480 (51200 bytes)". It
// relies on m_bitmapSize, so ShowBitmap sets that first.
void wxRichTextDrawingPropertiesPage::UpdateBitmapLabel()
{
    if (!m_bitmapLabel)
        return;
    if (!HasBitmap()) {
        m_bitmapLabel->SetLabel(wxEmptyString);
        return;
    }
    wxArrayString pieces;
    const int type = m_drawingInfo.m_imageBlock.GetImageType();
    if (type != kCatchAllImageType)
        pieces.Add(GetExtensionForImageType(type).Upper());
    if (m_bitmapSize.x > 0 || m_bitmapSize.y > 0)
        pieces.Add(wxString::Format("%d x %d", m_bitmapSize.x, m_bitmapSize.y));
    if (m_drawingInfo.m_imageBlock.GetDataSize() > 0)
        pieces.Add(wxString::Format("(%ld bytes)", long(m_drawingInfo.m_imageBlock.GetDataSize())));
    // The last argument turns escaping off. The default escape character would otherwise be put
    // before the spaces inside a piece such as "640 x 480".
    m_bitmapLabel->SetLabel(wxJoin(pieces, ' ', 0));
}

// Destroys both source editors ahead of the page. Text that was not fetched by
// TransferDataFromWindow is lost with them, so the transfer has to come first.
void wxRichTextDrawingPropertiesPage::ReleaseEditors()
{
    // Loops over the addresses of the members, so that the members themselves become null. The
    // methods that fetch an editor test for that.
    for (wxDrawingCodeEditorCtrl** editor : {&m_svgEditor, &m_mathMLEditor}) {
        if (!*editor)
            continue;
        if (wxSizer* sizer = (*editor)->GetContainingSizer())
            sizer->Detach(*editor);
        (*editor)->Destroy();
        *editor = nullptr;
    }
}

// Puts the file's text into the editor only; m_drawingInfo receives it at the next transfer. A
// missing editor or file fails silently, while the other refusals tell the user why.
bool wxRichTextDrawingPropertiesPage::ImportSourceFile(bool isSVG, const wxString& path)
{
    wxDrawingCodeEditorCtrl* editor = GetSourceEditor(isSVG);
    if (!editor || !wxFileExists(path))
        return false;
    // Lower case makes "WMF" and "wmf" compare alike. The import dialog for SVG lists *.wmf, so
    // such a file can well arrive here.
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "wmf" || extension == "emf") {
        // Metafiles need an outside converter, which this program does not have.
        ShowMessage(wxString::Format(_("Sorry, %s is a metafile, which cannot be converted here."),
                                     wxFileName(path).GetFullName()),
                    _("Import File"), wxOK | wxICON_INFORMATION);
        return false;
    }
    // Our own message says what went wrong; the toolkit's log would add a second window.
    wxLogNull quiet;
    // Opened only to learn whether it can be read and how long it is, before its whole content is
    // taken into memory. LoadTextFileLines then opens the path again.
    wxFile file(path);
    if (!file.IsOpened() || file.Length() > kLargestSourceFile) {
        ShowMessage(
            wxString::Format(_("Sorry, %s is too large or cannot be read."), wxFileName(path).GetFullName()),
            _("Import File"), wxOK | wxICON_EXCLAMATION);
        return false;
    }
    file.Close();
    const wxString text = LoadTextFileLines(path, wxConvUTF8);
    editor->LoadText(text);
    if (text.empty()) {
        ShowMessage(_("This may not be a file of the correct type. Please try a different file."),
                    _("Import File"), wxOK | wxICON_EXCLAMATION);
        return false;
    }
    // No time is set for MathML here: TransferDataFromWindow stamps it when the text differs from
    // the stored one.
    if (isSVG)
        m_drawingInfo.m_svgTime = Now();
    return true;
}

// Writes what the editor shows now, whether or not it has been transferred. The XML declaration
// goes into the file only; the editor keeps its text.
bool wxRichTextDrawingPropertiesPage::ExportSourceFile(bool isSVG, const wxString& path)
{
    wxDrawingCodeEditorCtrl* editor = GetSourceEditor(isSVG);
    if (!editor)
        return false;
    return SaveTextFileWithRetry(path, WithXMLDeclaration(editor->GetAllText()));
}

bool wxRichTextDrawingPropertiesPage::ImportBitmapFile(const wxString& path)
{
    wxString refusal;
    // An empty refusal together with failure means there is no reason to show, so the page stays
    // quiet.
    if (!LoadPictureBlockFromFile(path, m_drawingInfo.m_imageBlock, refusal)) {
        if (!refusal.empty())
            ShowMessage(refusal, _("Import Image"), wxOK | wxICON_EXCLAMATION);
        return false;
    }
    m_drawingInfo.m_bitmapTime = Now();
    ShowBitmap();
    return true;
}

bool wxRichTextDrawingPropertiesPage::ExportBitmapFile(wxString path, int filterIndex)
{
    if (!HasBitmap())
        return false;
    const PictureExportResult result = ExportPictureBlock(m_drawingInfo.m_imageBlock, path, filterIndex);
    // Only the GIF case has a message of its own here; any other result than Written is reported
    // to the caller as false.
    if (result == PictureExportResult::CannotMakeGIF)
        ShowMessage(_("Sorry, could not convert the image to GIF."), _("Export Image"), wxOK | wxICON_INFORMATION);
    return result == PictureExportResult::Written;
}

void wxRichTextDrawingPropertiesPage::ClearBitmap()
{
    // An empty block makes HasBitmap false. The label empties below, OnUpdateUI disables export,
    // copy, resample and edit, and the next transfer turns m_showImage off.
    m_drawingInfo.m_imageBlock = wxRichTextImageBlock();
    m_drawingInfo.m_svgTime.clear();
    if (m_bitmapView)
        m_bitmapView->SetBitmap(wxNullBitmap);
    m_bitmapSize = wxSize(-1, -1);
    UpdateBitmapLabel();
}

// The stamp and the redraw follow only when the PNG block could be made; on failure the caller
// gets false.
bool wxRichTextDrawingPropertiesPage::StoreImageAsPNG(const wxImage& image)
{
    if (!MakePNGPictureBlock(image, m_drawingInfo.m_imageBlock))
        return false;
    m_drawingInfo.m_bitmapTime = Now();
    ShowBitmap();
    return true;
}

// Decodes the picture to offer its present size and type as the starting values, then resamples
// the block itself with what the user chose.
bool wxRichTextDrawingPropertiesPage::ResampleBitmap()
{
    wxImage image;
    if (m_readOnly || !HasBitmap() || !m_drawingInfo.m_imageBlock.Load(image) || !image.IsOk())
        return false;
    wxRichTextResampleDialogInfo start;
    start.m_width = image.GetWidth();
    start.m_height = image.GetHeight();
    start.m_imageType = m_drawingInfo.m_imageBlock.GetImageType();
    // Declared outside the inner block so that the choice outlives the dialog. The block destroys
    // the dialog before the possibly slow resampling starts.
    wxRichTextResampleDialogInfo chosen;
    {
        wxRichTextResampleImageDialog dialog(wxGetTopLevelParent(this), 10077, _("Resample Image"));
        dialog.m_info.Copy(start);
        // Accepting unchanged values counts as a cancel. This avoids encoding the picture again
        // for nothing.
        if (dialog.ShowModal() != wxID_OK || dialog.m_info == start)
            return false;
        chosen.Copy(dialog.m_info);
    }
    wxBusyCursor busy;
    if (!ResamplePictureBlock(m_drawingInfo.m_imageBlock, chosen)) {
        ShowMessage(_("Sorry, image resampling failed."), _("Resample Image"), wxOK | wxICON_INFORMATION);
        return false;
    }
    m_drawingInfo.m_bitmapTime = Now();
    ShowBitmap();
    return true;
}

// Offers the editor's text in two forms: the tab's own format, with an XML declaration, and plain
// text just as written, for other programs.
bool wxRichTextDrawingPropertiesPage::CopySource(bool isSVG)
{
    wxDrawingCodeEditorCtrl* editor = GetSourceEditor(isSVG);
    wxClipboard* clipboard = wxTheClipboard;
    if (!editor || !clipboard || clipboard->IsOpened() || !clipboard->Open())
        return false;
    clipboard->Clear();
    wxString text = editor->GetAllText();
    // First bring all line ends to a bare line feed, then make them carriage return plus line
    // feed. Without the first step an existing "\r\n" would turn into "\r\r\n".
    text.Replace("\r\n", "\n");
    text.Replace("\n", "\r\n");
    auto* composite = new wxDataObjectComposite;
    // Marked as preferred, so a program that knows both forms should take this one.
    composite->Add(CustomText(isSVG ? kSVGFormat : kMathMLFormat, WithXMLDeclaration(text)), true);
    composite->Add(new wxTextDataObject(text));
    // The clipboard owns the composite from here on, also when the call fails, so it must not be
    // deleted here.
    const bool done = clipboard->SetData(composite);
    clipboard->Close();
    return done;
}

// Replaces the whole text of the editor. If nothing suitable can be read, the editor keeps what it
// had.
bool wxRichTextDrawingPropertiesPage::PasteSource(bool isSVG)
{
    wxDrawingCodeEditorCtrl* editor = GetSourceEditor(isSVG);
    const wxDataFormat own(isSVG ? kSVGFormat : kMathMLFormat);
    if (!editor || !ClipboardOffers({wxDataFormat(wxDF_TEXT), wxDataFormat(wxDF_UNICODETEXT), own}) ||
        !wxTheClipboard->Open())
        return false;
    wxString text;
    // The tab's own format is tried first; when it is absent or empty, plain text is taken
    // instead. The clipboard must stay open through both attempts.
    bool read = wxTheClipboard->IsSupported(own) && ReadCustomText(isSVG ? kSVGFormat : kMathMLFormat, text);
    if (!read) {
        wxTextDataObject data;
        read = wxTheClipboard->GetData(data);
        text = data.GetText();
    }
    wxTheClipboard->Close();
    if (!read)
        return false;
    editor->LoadText(text);
    if (isSVG)
        m_drawingInfo.m_svgTime = Now();
    return true;
}

bool wxRichTextDrawingPropertiesPage::CopyBitmap()
{
    wxImage image;
    // The picture is decoded before the clipboard is opened, so a block that cannot be decoded
    // leaves the clipboard as it was.
    if (!HasBitmap() || !m_drawingInfo.m_imageBlock.Load(image) || !image.IsOk())
        return false;
    wxClipboard* clipboard = wxTheClipboard;
    if (!clipboard || clipboard->IsOpened() || !clipboard->Open())
        return false;
    wxDataObject* data = nullptr;
    // A PNG block is offered with its stored bytes as well, so a program that reads that format
    // gets the file data without a new encoding. Other types go out only as a decoded bitmap.
    if (m_drawingInfo.m_imageBlock.GetImageType() == wxBITMAP_TYPE_PNG) {
        auto* composite = new wxDataObjectComposite;
        auto* png = new wxCustomDataObject(wxDataFormat(kPNGFormat));
        png->SetData(m_drawingInfo.m_imageBlock.GetDataSize(), m_drawingInfo.m_imageBlock.GetData());
        composite->Add(png, true);
        composite->Add(new wxBitmapDataObject(wxBitmap(image)));
        data = composite;
    } else
        data = new wxBitmapDataObject(wxBitmap(image));
    const bool done = clipboard->SetData(data);
    clipboard->Close();
    return done;
}

bool wxRichTextDrawingPropertiesPage::PasteBitmap()
{
    if (!ReadPictureFromClipboard(m_drawingInfo.m_imageBlock))
        return false;
    m_drawingInfo.m_bitmapTime = Now();
    ShowBitmap();
    return true;
}

void wxRichTextDrawingPropertiesPage::ShowMessage(const wxString& message, const wxString& caption, int style)
{
    wxMessageBox(message, caption, style, this);
}

// Serves both tabs and tells them apart by the button id. ImportSourceFile does its own reporting,
// so its result needs no handling here.
void wxRichTextDrawingPropertiesPage::OnImportSource(wxCommandEvent& event)
{
    const bool isSVG = event.GetId() == ID_SVG_IMPORT;
    const wxString filter = isSVG ? _("Vector Image Files (*.xml;*.svg;*.wmf)|*.xml;*.svg;*.wmf")
                                  : _("XML Files (*.xml;*.mml)|*.xml;*.mml");
    // A reference into the folder table. Assigning it below, after the user has accepted, records
    // the folder for the next import of the same kind; a cancel changes nothing.
    wxString& folder = FolderMemory(isSVG ? "import-svg" : "import-mathml");
    wxFileDialog dialog(this, _("Import File"), folder, wxEmptyString, WithAllFiles(filter),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    folder = dialog.GetDirectory();
    ImportSourceFile(isSVG, dialog.GetPath());
}

void wxRichTextDrawingPropertiesPage::OnExportSource(wxCommandEvent& event)
{
    const bool isSVG = event.GetId() == ID_SVG_EXPORT;
    const wxString filter = isSVG ? _("SVG files (*.svg)|*.svg") : _("MathML Files (*.mml)|*.mml");
    wxString& folder = FolderMemory(isSVG ? "export-svg" : "export-mathml");
    wxFileDialog dialog(this, _("Export File"), folder, wxEmptyString, WithAllFiles(filter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    folder = dialog.GetDirectory();
    ExportSourceFile(isSVG, dialog.GetPath());
}

void wxRichTextDrawingPropertiesPage::OnCopySource(wxCommandEvent& event)
{
    CopySource(event.GetId() == ID_SVG_COPY);
}

void wxRichTextDrawingPropertiesPage::OnPasteSource(wxCommandEvent& event)
{
    PasteSource(event.GetId() == ID_SVG_PASTE);
}

// Empties the editor only. The stored source follows at the next transfer, which sees the
// difference and stamps the time.
void wxRichTextDrawingPropertiesPage::OnClearSource(wxCommandEvent& event)
{
    if (wxDrawingCodeEditorCtrl* editor = GetSourceEditor(event.GetId() == ID_SVG_CLEAR))
        editor->LoadText(wxEmptyString);
}

void wxRichTextDrawingPropertiesPage::OnImportBitmap(wxCommandEvent& WXUNUSED(event))
{
    wxString& folder = FolderMemory("import-bitmap");
    // The suggested file name is the drawing's name as last transferred, not one just typed on the
    // Properties page.
    wxFileDialog dialog(
        this, _("Import Image"), folder, m_drawingInfo.m_name, PictureImportWildcard(), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    folder = dialog.GetDirectory();
    ImportBitmapFile(dialog.GetPath());
}

void wxRichTextDrawingPropertiesPage::OnExportBitmap(wxCommandEvent& WXUNUSED(event))
{
    if (!HasBitmap())
        return;
    wxString& folder = FolderMemory("export-bitmap");
    wxFileDialog dialog(this, _("Export Image"), folder, m_drawingInfo.m_name, PictureExportWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    // Preselects the filter that fits the stored type. The filter index the user ends up with is
    // handed to the export along with the path.
    dialog.SetFilterIndex(PictureExportFilterIndex(m_drawingInfo.m_imageBlock.GetImageType()));
    if (dialog.ShowModal() != wxID_OK)
        return;
    folder = dialog.GetDirectory();
    ExportBitmapFile(dialog.GetPath(), dialog.GetFilterIndex());
}

void wxRichTextDrawingPropertiesPage::OnCopyBitmap(wxCommandEvent& WXUNUSED(event))
{
    CopyBitmap();
}

void wxRichTextDrawingPropertiesPage::OnPasteBitmap(wxCommandEvent& WXUNUSED(event))
{
    PasteBitmap();
}

void wxRichTextDrawingPropertiesPage::OnClearBitmap(wxCommandEvent& WXUNUSED(event))
{
    ClearBitmap();
}

// The first switch handles ids that need no knowledge of the source tab. What is left belongs to
// the SVG or the MathML tab and is reduced to the SVG id, so the second switch states each rule
// once.
void wxRichTextDrawingPropertiesPage::OnUpdateUI(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    const bool editable = !m_readOnly;
    switch (id) {
    case ID_NAME:
    case ID_BOX_STYLE:
    case ID_ALT:
    case ID_PRESERVE_FORMAT:
    case ID_BITMAP_IMPORT:
    case ID_BITMAP_CLEAR:
    case ID_SVG_USE_RESOURCE:
    case ID_SVG_USE_XML:
    case ID_MATHML_USE_RESOURCE:
    case ID_MATHML_USE_XML:
        event.Enable(editable);
        return;
    case ID_BITMAP_EXPORT:
    case ID_BITMAP_COPY:
    case ID_BITMAP_RESAMPLE:
        event.Enable(editable && HasBitmap());
        return;
    case ID_BITMAP_EDIT:
        // Needs an installed editing service as well; without one the button stays disabled.
        event.Enable(editable && HasBitmap() && wxRichTextDrawingEditingServices::Get());
        return;
    case ID_BITMAP_CONFIGURE:
    case ID_SVG_CONFIGURE:
    case ID_MATHML_CONFIGURE:
        event.Enable(wxRichTextDrawingEditingServices::Get() != nullptr);
        return;
    // The clipboard is not asked at every idle moment: under GTK each question runs a nested event
    // loop. A paste of something unsuitable does nothing.
    case ID_BITMAP_PASTE:
        event.Enable(editable);
        return;
    default:
        break;
    }
    // Counts on all SVG ids lying from ID_SVG_PANEL up to, but not including, ID_MATHML_PANEL. An
    // id beyond that is moved back by the distance between the panels: ID_MATHML_IMPORT, for
    // instance, becomes ID_SVG_IMPORT.
    const bool isSVG = id >= ID_SVG_PANEL && id < ID_MATHML_PANEL;
    const int base = isSVG ? id : id - (ID_MATHML_PANEL - ID_SVG_PANEL);
    const bool fromResource = SourceFromResource(isSVG);
    wxDrawingCodeEditorCtrl* editor = GetSourceEditor(isSVG);
    switch (base) {
    case ID_SVG_RESOURCE:
        event.Enable(editable && fromResource);
        return;
    case ID_SVG_IMPORT:
    case ID_SVG_CLEAR:
        event.Enable(editable && !fromResource);
        return;
    case ID_SVG_EXPORT:
        event.Enable(editor && !editor->GetAllText().empty() && !fromResource);
        return;
    case ID_SVG_COPY:
        // Copying changes nothing in the drawing, so it stays possible when the page is read-only.
        // With a resource chosen, the editor's text is not the source.
        event.Enable(!fromResource);
        return;
    case ID_SVG_PASTE:
    case ID_SVG_PREVIEW:
        event.Enable(editable && !fromResource);
        return;
    case ID_SVG_EDIT:
        event.Enable(editable && !fromResource && wxRichTextDrawingEditingServices::Get());
        return;
    case ID_SVG_MAKE_PNG: {
        const wxRichTextEditorCustomFunctionality* hook = wxRichTextEditorCustomFunctionality::GetCustomFunctionality();
        // The converter takes SVG text through the application's hook, so a hook that can convert,
        // text in the editor and the XML choice are all required.
        event.Enable(isSVG && hook && hook->CanConvertSVGToBitmap() && !fromResource && editor &&
                     !editor->GetAllText().empty());
        return;
    }
    default:
        break;
    }
}

bool wxRichTextDrawingPropertiesPage::MakePNG()
{
    wxRichTextEditorCustomFunctionality* hook = wxRichTextEditorCustomFunctionality::GetCustomFunctionality();
    // The transfer comes last in the test, so fields are written only when a converter is there.
    // It is needed because the conversion reads m_svg and not the editor.
    if (!hook || !hook->CanConvertSVGToBitmap() || !TransferDataFromWindow())
        return false;
    // The quality has no effect here: ConvertSVGIntoBitmap uses it only when the wanted type is
    // something other than PNG.
    if (!ConvertSVGIntoBitmap(wxBITMAP_TYPE_PNG, 80))
        return false;
    // Page 1 is the Bitmap page, so the user sees the result at once.
    if (m_notebook && m_notebook->GetPageCount() > 1)
        m_notebook->SetSelection(1);
    return true;
}

// Renews the bitmap after an SVG edit, in the type and quality the project's options name. It
// returns false and makes no bitmap if the project does not ask for this or no converter is
// available.
bool wxRichTextDrawingPropertiesPage::UpdateBitmapFromSVG()
{
    wxRichTextEditorCustomFunctionality* hook = wxRichTextEditorCustomFunctionality::GetCustomFunctionality();
    wxImageFieldProperties options;
    if (!hook || !hook->GetProjectImageProperties(options) || !options.m_createBitmapsFromSVG ||
        !hook->CanConvertSVGToBitmap() || !TransferDataFromWindow())
        return false;
    if (m_drawingInfo.m_svg.empty() || !ConvertSVGIntoBitmap(options.m_imageType, options.m_quality))
        return false;
    // The transfer above set this flag from the bitmap as it was before the conversion. A drawing
    // that had none would otherwise stay marked as not showing an image.
    m_drawingInfo.m_showImage = true;
    return true;
}

// Writes the SVG to a temporary file, has the application's hook turn it into a PNG file, and
// reads that back. The drawing's bitmap is replaced only after the new one has been decoded; on
// failure the old one stays. Callers must transfer the window first, and a drawing that uses a
// resource has no text and gives false.
bool wxRichTextDrawingPropertiesPage::ConvertSVGIntoBitmap(int imageType, int quality)
{
    wxRichTextEditorCustomFunctionality* hook = wxRichTextEditorCustomFunctionality::GetCustomFunctionality();
    const wxString svg = m_drawingInfo.m_svg;
    if (!hook || svg.empty())
        return false;
    // Only a bare name goes into the temporary folder, whatever the drawing's name holds.
    wxString base = !m_drawingInfo.m_svgResource.empty() ? m_drawingInfo.m_svgResource : m_drawingInfo.m_name;
    // Removes folders written with either slash, and the extension: "figs\cat.svg" becomes "cat".
    // AfterLast returns the whole text when there is no backslash.
    base = wxFileName(base.AfterLast('\\')).GetName();
    // A colon separates drives and streams in Windows paths, so it may not stay in the file name.
    base.Replace(":", "_");
    if (base.empty() || base == "." || base == "..")
        base = "image";
    const wxString folder = wxFileName::GetTempDir() + wxFILE_SEP_PATH;
    const wxString svgPath = folder + base + ".svg";
    const wxString pngPath = folder + base + ".png";
    // Called on each way out once writing has begun, so neither file is left behind, not even one
    // half written. The log is silenced because a failed removal is nothing the user can act on.
    const auto removeBoth = [&] {
        wxLogNull quiet;
        for (const wxString& path : {svgPath, pngPath})
            if (wxFileExists(path))
                wxRemoveFile(path);
    };
    bool made = false;
    wxString error;
    if (!SaveTextFile(svgPath, svg, "UTF-8")) {
        removeBoth();
        return false;
    }
    if (!hook->ConvertSVGToBitmap(svgPath, pngPath, wxDefaultSize, this, error)) {
        wxLogError(_("Sorry, failed to convert the SVG image."));
    } else if (wxFileExists(pngPath) && PictureFileRefusal(pngPath, wxBITMAP_TYPE_PNG).empty()) {
        wxImage image;
        wxRichTextImageBlock block;
        wxLogNull quiet;
        // Passing false keeps MakeImageBlock from converting the picture to JPEG. Loading the
        // block again shows that its data decodes and supplies the image for a possible conversion
        // to another type.
        if (block.MakeImageBlock(pngPath, wxBITMAP_TYPE_PNG, image, false) && block.Load(image) && image.IsOk()) {
            // The project may keep its drawings' bitmaps in another type.
            if (imageType > 0 && imageType != wxBITMAP_TYPE_PNG) {
                // Built in a separate block, so that the working PNG is kept if this type cannot
                // be written.
                wxRichTextImageBlock converted;
                if (converted.MakeImageBlock(image, static_cast<wxBitmapType>(imageType), quality))
                    block = converted;
            }
            m_drawingInfo.m_imageBlock = block;
            m_drawingInfo.m_bitmapTime = Now();
            ShowBitmap();
            made = true;
        }
    }
    removeBoth();
    return made;
}

bool wxRichTextDrawingPropertiesPage::PreviewSource(bool isSVG)
{
    if (!TransferDataFromWindow())
        return false;
    // Also the case when the tab uses a resource, since the transfer has just cleared the text. No
    // message is shown.
    if ((isSVG ? m_drawingInfo.m_svg : m_drawingInfo.m_mathML).empty())
        return false;
    if (m_drawingInfo.PreviewInBrowser(isSVG ? "svg" : "mathml", wxGetTopLevelParent(this)))
        return true;
    ShowMessage(_("Sorry, the preview could not be shown: no web browser could be started."), _("Preview"),
                wxOK | wxICON_INFORMATION);
    return false;
}

// Sends the editor's text through a temporary file to an outside program and loads the result. The
// file is read as soon as editFile returns, so that call must not return true before the editing
// is done.
bool wxRichTextDrawingPropertiesPage::EditSourceExternally(bool isSVG)
{
    const wxRichTextDrawingEditingServices* services = wxRichTextDrawingEditingServices::Get();
    wxDrawingCodeEditorCtrl* editor = GetSourceEditor(isSVG);
    if (!services || !services->editFile || !editor)
        return false;
    // The pattern leaves room for a number, and the extension tells the outside program what kind
    // of file it gets.
    const wxString path = MakeFreeTemporaryPath(isSVG ? "image%d.svg" : "mathml%d.mml");
    if (!SaveTextFileWithRetry(path, editor->GetAllText(), this, "UTF-8"))
        return false;
    if (!services->editFile(path, isSVG ? "SVG files" : "MathML files", this))
        return false;
    wxString text;
    bool read = false;
    {
        wxLogNull quiet;
        wxFile file(path);
        // The edited file gets the same size limit as an import, checked before its text is read
        // into memory.
        read = file.IsOpened() && file.Length() <= kLargestSourceFile;
        // Closed before the file is read by path and then removed, as Windows does not normally
        // let an open file be deleted.
        file.Close();
        if (read)
            text = LoadTextFileLines(path, wxConvUTF8);
        wxRemoveFile(path);
    }
    if (!read) {
        ShowMessage(wxString::Format(_("Sorry, %s is too large or cannot be read."), wxFileName(path).GetFullName()),
                    _("Edit"), wxOK | wxICON_EXCLAMATION);
        return false;
    }
    if (isSVG)
        m_drawingInfo.m_svgTime = Now();
    // The text must be in the editor before UpdateBitmapFromSVG runs, because that method starts
    // with a transfer and would otherwise convert the old source. Its result is ignored: the edit
    // has succeeded even if no bitmap was made.
    editor->LoadText(text);
    // The bitmap shown in the book follows the edited SVG when the project asks for it.
    if (isSVG)
        UpdateBitmapFromSVG();
    return true;
}

bool wxRichTextDrawingPropertiesPage::EditBitmapExternally()
{
    if (!HasBitmap())
        return false;
    wxString refusal;
    const bool loaded = EditPictureBlockExternally(m_drawingInfo.m_imageBlock, this, refusal);
    // Tested apart from the result, so a reason is shown whenever there is one, and a failure
    // without a reason ends quietly.
    if (!refusal.empty())
        ShowMessage(refusal, _("Edit"), wxOK | wxICON_EXCLAMATION);
    if (!loaded)
        return false;
    m_drawingInfo.m_bitmapTime = Now();
    ShowBitmap();
    return true;
}

// Returns false when no service is installed or when it offers no configuration; otherwise the
// answer is the service's own.
bool wxRichTextDrawingPropertiesPage::ConfigureEditors(const wxString& fileType)
{
    const wxRichTextDrawingEditingServices* services = wxRichTextDrawingEditingServices::Get();
    return services && services->configureEditors && services->configureEditors(fileType, wxGetTopLevelParent(this));
}

void wxRichTextDrawingPropertiesPage::OnEditExternally(wxCommandEvent& event)
{
    // One handler serves three buttons. The bitmap is tested first, and the remaining two ids
    // differ only in whether the source is SVG or MathML.
    if (event.GetId() == ID_BITMAP_EDIT)
        EditBitmapExternally();
    else
        EditSourceExternally(event.GetId() == ID_SVG_EDIT);
}

void wxRichTextDrawingPropertiesPage::OnConfigureEditors(wxCommandEvent& event)
{
    const int id = event.GetId();
    // These names are not translated, because they are handed to the service as keys. The SVG and
    // MathML ones must match those EditSourceExternally passes to editFile, or the configured
    // editor would belong to another key.
    ConfigureEditors(id == ID_BITMAP_CONFIGURE ? "Image files" : id == ID_SVG_CONFIGURE ? "SVG files" : "MathML files");
}

void wxRichTextDrawingPropertiesPage::OnPreviewSource(wxCommandEvent& event)
{
    PreviewSource(event.GetId() == ID_SVG_PREVIEW);
}

void wxRichTextDrawingPropertiesPage::OnMakePNG(wxCommandEvent& WXUNUSED(event))
{
    MakePNG();
}
