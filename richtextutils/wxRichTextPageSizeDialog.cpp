/*
 * Loads one definition at a time into the controls and writes it back before another takes its
 * place. m_selection says which definition the controls belong to, and it equals both the list box
 * row and the manager's index. ShowDefinition is the centre: it stores the old definition, then
 * fills the controls from the new one; TransferDataFromWindow stores the last one. Whatever
 * rebuilds the list must store first, since UpdateList drops the selection. The swatch keeps its
 * own copy of the image block, which is stored along with the text fields.
 */
#include "richtextutils/wxRichTextPageSizeDialog.h"

#include "richtextutils/wxRichTextPageSizeManager.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

// Shared by all dialogs of this class. At -1 there is no help topic, and OnUpdateUI keeps the Help
// button disabled.
int wxRichTextPageSizeDialog::sm_helpId = -1;
wxUICustomization* wxRichTextPageSizeDialog::sm_uiCustomization = nullptr;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextPageSizeDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextPageSizeDialog, wxDialog)
    EVT_LISTBOX(ID_LIST, wxRichTextPageSizeDialog::OnSelect)
    EVT_BUTTON(ID_ADD, wxRichTextPageSizeDialog::OnAdd)
    EVT_BUTTON(ID_DELETE, wxRichTextPageSizeDialog::OnDelete)
    EVT_BUTTON(ID_RESET, wxRichTextPageSizeDialog::OnReset)
    EVT_BUTTON(wxID_HELP, wxRichTextPageSizeDialog::OnHelp)
    EVT_UPDATE_UI(wxID_ANY, wxRichTextPageSizeDialog::OnUpdateUI)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// The title of the message boxes; empty when no application object exists.
wxString AppName()
{
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

} // namespace

wxPageSizeColourSwatch::wxPageSizeColourSwatch(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxPanel(parent, id, wxDefaultPosition, size, wxBORDER_SUNKEN)
{
    Bind(wxEVT_PAINT, &wxPageSizeColourSwatch::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &wxPageSizeColourSwatch::OnClick, this);
}

wxString wxPageSizeColourSwatch::ChooseImageFile(wxWindow* parent)
{
    // The swatch's own parent decides which chooser is used, while the argument only owns the file
    // dialog: OnClick passes the swatch itself. The cast gives null under any other parent, which
    // leads to the plain chooser below.
    if (auto* dialog = wxDynamicCast(GetParent(), wxRichTextPageSizeDialog))
        return dialog->ChooseImage(parent, this);
    wxFileDialog chooser(parent, _("Browse for Image"), wxString(), wxString(), _("All Files|*.*"), wxFD_OPEN);
    return chooser.ShowModal() == wxID_OK ? chooser.GetPath() : wxString();
}

bool wxPageSizeColourSwatch::LoadImageFile(const wxString& path)
{
    wxImage image;
    {
        // Mutes the toolkit's own log messages inside this block, so a file that can't be read
        // gives one message box and no log window besides. Loading works only for formats whose
        // image handlers the application has registered.
        wxLogNull quiet;
        if (!image.LoadFile(path)) {
            wxMessageBox(wxString::Format(_("Sorry, could not load the image %s."), path), AppName(),
                         wxOK | wxICON_EXCLAMATION, this);
            return false;
        }
    }
    // The decoded image serves to prove the file readable and to find its type; the block is then
    // made from the path. Up to here nothing in the swatch has changed, so both early returns
    // leave the old image in place.
    wxImageBlock block;
    if (!block.MakeImageBlock(path, image.GetType(), image, false))
        return false;
    // Set before SetImageBlock, which clears the name again if the block turns out to hold no
    // data.
    m_file = path;
    SetImageBlock(block);
    return true;
}

void wxPageSizeColourSwatch::SetImageBlock(const wxImageBlock& block)
{
    m_block = block;
    // Both bitmaps are dropped first: the old picture must not stay when the new block is empty or
    // can't be decoded, and the scaled copy must be made afresh. A block that can't be decoded
    // still stays in m_block, so its data is not lost when the dialog stores the definition.
    m_bitmap = wxNullBitmap;
    m_shown = wxNullBitmap;
    wxImage image;
    if (m_block.GetDataSize() > 0) {
        wxLogNull quiet;
        if (m_block.Load(image) && image.IsOk())
            m_bitmap = wxBitmap(image);
    } else {
        m_file.clear();
    }
    Refresh();
}

const wxBitmap& wxPageSizeColourSwatch::GetShownBitmap()
{
    const wxSize area = GetClientSize();
    if (!m_bitmap.IsOk())
        return m_bitmap;
    // The scaled copy is good only for the client size it was made for; a resized swatch makes a
    // new one from m_bitmap, not from the smaller copy, so quality isn't lost step by step.
    if (m_shown.IsOk() && m_shownFor == area)
        return m_shown;
    m_shownFor = area;
    m_shown = m_bitmap;
    // The smaller ratio makes both sides fit and keeps the proportions. An image of 400 x 200 in
    // an area of 100 x 100 gives min(0.25, 0.5) = 0.25, so it is drawn as 100 x 50. From a scale
    // of 1 upwards the image keeps its own size.
    const double scale = std::min(area.x / double(m_bitmap.GetWidth()), area.y / double(m_bitmap.GetHeight()));
    if (scale > 0 && scale < 1) {
        wxImage image = m_bitmap.ConvertToImage();
        // A very flat image could round down to nothing, and Rescale needs positive sides: 1000 x
        // 2 at a scale of 0.1 gives 100 x 0, which is raised to 100 x 1.
        image.Rescale(std::max(1, int(image.GetWidth() * scale)), std::max(1, int(image.GetHeight() * scale)));
        m_shown = wxBitmap(image);
    }
    return m_shown;
}

void wxPageSizeColourSwatch::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create this even when there is nothing to draw; on Windows the area
    // would otherwise stay invalid and be painted again and again.
    wxPaintDC dc(this);
    const wxBitmap& shown = GetShownBitmap();
    if (shown.IsOk())
        dc.DrawBitmap(shown, 0, 0);
}

void wxPageSizeColourSwatch::OnClick(wxMouseEvent&)
{
    // OnUpdateUI disables the swatch while nothing is selected or the background box is unchecked.
    if (!IsEnabled())
        return;
    const wxString path = ChooseImageFile(this);
    if (!path.empty())
        LoadImageFile(path);
}

wxRichTextPageSizeDialog::wxRichTextPageSizeDialog(wxRichTextPageSizeManager* manager, wxWindow* parent,
                                                   wxWindowID id, const wxString& caption, const wxPoint& pos,
                                                   const wxSize& size, long style)
{
    Init();
    Create(manager, parent, id, caption, pos, size, style);
}

// Both constructors start here. The default one goes no further, so Create must follow before any
// method that uses the controls is called.
void wxRichTextPageSizeDialog::Init()
{
    m_manager = nullptr;
    m_selection = -1;
    m_updating = false;
    m_listCtrl = nullptr;
    m_widthCtrl = m_heightCtrl = m_marginCtrl = m_descriptionCtrl = nullptr;
    m_backgroundCheck = nullptr;
    m_swatch = nullptr;
}

bool wxRichTextPageSizeDialog::Create(wxRichTextPageSizeManager* manager, wxWindow* parent, wxWindowID id,
                                      const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    // Set before CreateControls, which fills the list from the manager.
    m_manager = manager;
    // The context help style takes effect only when set before the window is created. Blocking
    // events keeps the dialog's command events from travelling on to the parent window's handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the dialog to its controls and makes that the smallest size; centring comes after it
    // because it needs the final size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Tips are shown unless a customization object is set and says no.
bool wxRichTextPageSizeDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

void wxRichTextPageSizeDialog::CreateControls()
{
    // Distances and control sizes are given in dialog units, so the layout follows the dialog's
    // font.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto units = [this](int x, int y) { return ConvertDialogToPixels(wxSize(x, y)); };
    const auto help = MakeHelpTextSetter(ShowToolTips());
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    outer->Add(new wxStaticText(this, wxID_STATIC, _("C&hoose a page size:")), 0, wxALL, border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(row, 1, wxGROW | wxALL, border);
    auto* left = new wxBoxSizer(wxVERTICAL);
    row->Add(left, 1, wxGROW);
    m_listCtrl = new wxListBox(this, ID_LIST, wxDefaultPosition, units(200, 80), 0, nullptr, wxLB_SINGLE);
    help(m_listCtrl, _("The available page sizes."));
    left->Add(m_listCtrl, 1, wxGROW | wxALL, border);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    left->Add(grid, 0, wxGROW);
    auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    };
    auto field = [&](const wxString& text, int id, const wxString& tip) {
        label(text);
        auto* control = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(units(53, 0).x, -1));
        help(control, tip);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        return control;
    };
    m_widthCtrl = field(_("&Width:"), ID_WIDTH, _("The page width."));
    m_heightCtrl = field(_("&Height:"), ID_HEIGHT, _("The page height."));
    m_marginCtrl = field(_("&Margin:"), ID_MARGIN, _("The page margin."));
    m_backgroundCheck = new wxCheckBox(this, ID_BACKGROUND_CHECK, _("&Background:"));
    help(m_backgroundCheck, _("Check to specify a background image."));
    grid->Add(m_backgroundCheck, 0, wxALIGN_TOP | wxALL, border);
    m_swatch = new wxPageSizeColourSwatch(this, ID_BACKGROUND, units(67, 37));
    help(m_swatch, _("Specify a background image."));
    grid->Add(m_swatch, 0, wxALL, border);
    label(_("&Description:"));
    m_descriptionCtrl =
        new wxTextCtrl(this, ID_DESCRIPTION, wxString(), wxDefaultPosition, units(133, 40), wxTE_MULTILINE);
    help(m_descriptionCtrl, _("About this page size."));
    grid->Add(m_descriptionCtrl, 1, wxGROW | wxALL, border);
    grid->AddGrowableRow(3);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0, wxALL, border);
    // The ids tie the buttons to their handlers through the event table, so a new action needs an
    // entry in both places.
    const struct
    {
        int id;
        wxString label;
        wxString tip;
    } actions[] = {{ID_ADD, _("&Add"), _("Adds a new page size.")},
                   {ID_DELETE, _("&Delete"), _("Deletes the selected page size.")},
                   {ID_RESET, _("&Reset"), _("Resets the page sizes to the defaults.")}};
    for (const auto& action : actions) {
        auto* button = new wxButton(this, action.id, action.label);
        help(button, action.tip);
        buttons->Add(button, 0, wxGROW | wxALL, border);
    }
    outer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    outer->Add(wxMakeOkCancelHelpRow(this, _("Cancels your changes."), help), 0, wxGROW | wxALL, border);

    // The selection is still -1 after this, so the store at the start of ShowDefinition does
    // nothing; otherwise the blank controls would be written over the first definition.
    UpdateList();
    if (m_manager && m_manager->GetCount() > 0)
        ShowDefinition(0);
    m_listCtrl->SetFocus();
}

// The toolkit calls this when OK is pressed. The definition on show has no later selection change
// to store it, so its edits are picked up here.
bool wxRichTextPageSizeDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    StoreCurrentDefinition();
    return true;
}

// Rebuilds the rows and leaves nothing selected. Callers store pending edits beforehand and call
// ShowDefinition afterwards, as AddDefinition does.
void wxRichTextPageSizeDialog::UpdateList()
{
    m_updating = true;
    m_listCtrl->Clear();
    // Rows are appended in the manager's order, and a row number is used directly as the manager's
    // index. A sorting list box would break that.
    for (size_t i = 0; m_manager && i < m_manager->GetCount(); ++i) {
        const wxRichTextPageSizeDefinition* definition = m_manager->GetDefinition(static_cast<int>(i));
        m_listCtrl->Append(wxString::Format("%s (%s x %s)", wxGetTranslation(definition->m_name),
                                            definition->m_width, definition->m_height));
    }
    m_selection = -1;
    m_updating = false;
}

wxRichTextPageSizeDefinition* wxRichTextPageSizeDialog::GetSelectedDefinition() const
{
    // Also null without a manager, so storing and deleting then do nothing.
    return m_manager && m_selection != -1 ? m_manager->GetDefinition(m_selection) : nullptr;
}

// Writes the controls into the selected definition. Values are compared first, and the modified
// flag is raised only where a control differs from what the definition holds.
void wxRichTextPageSizeDialog::StoreCurrentDefinition()
{
    wxRichTextPageSizeDefinition* definition = GetSelectedDefinition();
    if (!definition)
        return;
    const auto take = [this](wxString& value, const wxString& text) {
        if (value != text) {
            value = text;
            m_manager->SetModified(true);
        }
    };
    take(definition->m_width, m_widthCtrl->GetValue());
    take(definition->m_height, m_heightCtrl->GetValue());
    take(definition->m_margin, m_marginCtrl->GetValue());
    if (definition->m_useBackgroundImage != m_backgroundCheck->GetValue()) {
        definition->m_useBackgroundImage = m_backgroundCheck->GetValue();
        m_manager->SetModified(true);
    }
    // The type is compared as well as the block, so a different image type counts as a change by
    // itself.
    if (definition->m_backgroundImage != m_swatch->GetImageBlock() ||
        definition->m_backgroundImage.GetImageType() != m_swatch->GetImageBlock().GetImageType()) {
        definition->m_backgroundImage = m_swatch->GetImageBlock();
        m_manager->SetModified(true);
    }
    take(definition->m_description, m_descriptionCtrl->GetValue());
}

void wxRichTextPageSizeDialog::ShowDefinition(int index)
{
    // Must run while m_selection still names the old definition. Going from row 2 to row 5, the
    // controls are written to 2 here, and only then does the selection become 5.
    StoreCurrentDefinition();
    m_updating = true;
    // An index of -1 blanks the controls without touching the list box; DeleteSelected and
    // ResetDefinitions rebuild the list right after. ChangeValue, unlike SetValue, sends no text
    // event.
    if (index == -1) {
        for (wxTextCtrl* field : {m_widthCtrl, m_heightCtrl, m_marginCtrl, m_descriptionCtrl})
            field->ChangeValue(wxString());
        m_backgroundCheck->SetValue(false);
        m_swatch->SetImageBlock(wxImageBlock());
        m_selection = -1;
    } else {
        // After a click the list box already stands on the row; only calls from code need to move
        // it.
        if (m_listCtrl->GetSelection() != index)
            m_listCtrl->SetSelection(index);
        m_selection = index;
        if (const wxRichTextPageSizeDefinition* definition = m_manager->GetDefinition(index)) {
            m_widthCtrl->ChangeValue(definition->m_width);
            m_heightCtrl->ChangeValue(definition->m_height);
            m_marginCtrl->ChangeValue(definition->m_margin);
            m_backgroundCheck->SetValue(definition->m_useBackgroundImage);
            m_swatch->SetImageBlock(definition->m_backgroundImage.GetDataSize() > 0 ? definition->m_backgroundImage
                                                                                      : wxImageBlock());
            m_descriptionCtrl->ChangeValue(wxGetTranslation(definition->m_description));
        }
    }
    m_updating = false;
}

bool wxRichTextPageSizeDialog::AddDefinition(const wxString& name, wxString* refusal)
{
    // Returns without setting a refusal, so OnAdd shows no message here; only a name already in
    // use gets one.
    if (name.empty() || !m_manager)
        return false;
    // Looks for the name as typed and for its translation, since the list shows translated names.
    if (m_manager->FindDefinition(name) != -1 || m_manager->FindDefinition(wxGetTranslation(name)) != -1) {
        if (refusal)
            *refusal = _("Sorry, this name has already been used.");
        return false;
    }
    m_manager->AddDefinition(wxRichTextPageSizeDefinition(name, "1000", "1000", wxString(), false));
    m_manager->SetModified(true);
    // Saves the edits of the definition shown so far, before UpdateList forgets which one it was.
    StoreCurrentDefinition();
    UpdateList();
    // Counts on the manager putting a new definition at the end: with five before, the count is
    // now 6 and row 5 is shown.
    ShowDefinition(static_cast<int>(m_manager->GetCount()) - 1);
    return true;
}

bool wxRichTextPageSizeDialog::DeleteSelected()
{
    if (!GetSelectedDefinition())
        return false;
    // Kept aside because ShowDefinition(-1) resets m_selection.
    const int index = m_selection;
    // Lets go of the definition before it is deleted. If it stayed selected, a later store would
    // put its text into the one that moves up to the same index. After the last definition is
    // deleted the controls stay blank, and OnUpdateUI disables them.
    ShowDefinition(-1);
    m_manager->DeleteDefinition(index);
    m_manager->SetModified(true);
    UpdateList();
    if (m_manager->GetCount() > 0)
        ShowDefinition(0);
    return true;
}

void wxRichTextPageSizeDialog::ResetDefinitions()
{
    // The old edits are stored into definitions that are cleared next, and with the selection gone
    // they can't end up in a standard one.
    ShowDefinition(-1);
    m_manager->Clear();
    m_manager->AddStandardDefinitions();
    m_manager->SetModified(true);
    UpdateList();
    ShowDefinition(0);
}

// The swatch calls this for its file. An override can use the second argument to see which swatch
// asks; here it makes no difference.
wxString wxRichTextPageSizeDialog::ChooseImage(wxWindow* parent, wxPageSizeColourSwatch*)
{
    wxFileDialog dialog(parent, _("Browse for Image"), wxString(), wxString(),
                        _("Image Files|*.png;*.gif;*.jpeg;*.jpg;*.tif;*.tiff;*.bmp;*.xpm|All Files|*.*"), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

void wxRichTextPageSizeDialog::OnSelect(wxCommandEvent& event)
{
    // Selection events that arrive while the code itself refills the list or the controls are
    // ignored, as they are not the user's choice.
    if (!m_updating)
        ShowDefinition(event.GetSelection());
}

void wxRichTextPageSizeDialog::OnAdd(wxCommandEvent&)
{
    wxTextEntryDialog ask(this, _("Name:"), _("Add Item"));
    ask.Centre();
    if (ask.ShowModal() != wxID_OK || ask.GetValue().empty())
        return;
    wxString refusal;
    // A false result alone is not enough for a message: the refusal text is filled only for a name
    // already in use.
    if (!AddDefinition(ask.GetValue(), &refusal) && !refusal.empty())
        wxMessageBox(refusal, AppName(), wxOK | wxICON_INFORMATION, this);
}

void wxRichTextPageSizeDialog::OnDelete(wxCommandEvent&)
{
    const wxRichTextPageSizeDefinition* definition = GetSelectedDefinition();
    if (!definition)
        return;
    if (wxMessageBox(wxString::Format(_("Are you sure you want to delete %s?"), definition->m_name), AppName(),
                     wxYES_NO | wxICON_QUESTION, this) != wxNO)
        DeleteSelected();
}

void wxRichTextPageSizeDialog::OnReset(wxCommandEvent&)
{
    if (wxMessageBox(_("Are you sure you want to reset all page sizes?"), AppName(), wxYES_NO | wxICON_QUESTION,
                     this) != wxNO)
        ResetDefinitions();
}

void wxRichTextPageSizeDialog::OnHelp(wxCommandEvent&)
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

// The toolkit sends these events again and again in idle time, so the controls follow m_selection
// and the check box without being enabled or disabled elsewhere.
void wxRichTextPageSizeDialog::OnUpdateUI(wxUpdateUIEvent& event)
{
    const bool selected = m_selection != -1;
    switch (event.GetId()) {
    case ID_WIDTH:
    case ID_HEIGHT:
    case ID_MARGIN:
    case ID_DESCRIPTION:
    case ID_BACKGROUND_CHECK:
    case ID_DELETE:
        event.Enable(selected);
        break;
    case ID_BACKGROUND:
        // The swatch needs a selected definition and a checked background box; OnClick relies on
        // this state.
        event.Enable(selected && m_backgroundCheck->GetValue());
        break;
    case wxID_HELP:
        event.Enable(sm_uiCustomization && sm_helpId != -1);
        break;
    default:
        // The event table sends the update events of all ids here, so those not dealt with are
        // passed on for other handlers.
        event.Skip();
        break;
    }
}
