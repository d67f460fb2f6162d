/*
 * Lets the user edit one shortcut in a modal dialog and writes the accepted result back into the
 * manager's record. EditShortcut copies the record into the dialog before Create, because building
 * the controls already reads the name, font and mode. Validators carry the name, symbol and
 * favourite flag between that copy and the controls, while the two keys are moved by KeyToControls
 * and KeyFromControls. OK collects the controls into the copy, has FindShortcutEditProblem judge
 * it against the manager's list, and closes only if no problem is found. TakeEditedShortcut then
 * compares copy and record, so an OK without changes counts as no edit.
 */
#include "tools/wxShortcutItemEditorDialog.h"

#include "tools/wxShortcutManager.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextsymboldlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

// Shared by all instances of the dialog. A null customization or a help id of -1 means there is no
// help to show, and the Help button is then hidden.
wxUICustomization* wxShortcutItemEditorDialog::sm_uiCustomization = nullptr;
int wxShortcutItemEditorDialog::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxShortcutItemEditorDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxShortcutItemEditorDialog, wxDialog)
    EVT_UPDATE_UI(wxShortcutItemEditorDialog::ID_PRIMARY_SHIFT, wxShortcutItemEditorDialog::OnPrimaryUpdate)
    EVT_UPDATE_UI(wxShortcutItemEditorDialog::ID_PRIMARY_CTRL, wxShortcutItemEditorDialog::OnPrimaryUpdate)
    EVT_UPDATE_UI(wxShortcutItemEditorDialog::ID_PRIMARY_ALT, wxShortcutItemEditorDialog::OnPrimaryUpdate)
    EVT_UPDATE_UI(wxShortcutItemEditorDialog::ID_PRIMARY_KEY, wxShortcutItemEditorDialog::OnPrimaryUpdate)
    EVT_UPDATE_UI(wxShortcutItemEditorDialog::ID_SECONDARY_SHIFT, wxShortcutItemEditorDialog::OnSecondaryUpdate)
    EVT_UPDATE_UI(wxShortcutItemEditorDialog::ID_SECONDARY_CTRL, wxShortcutItemEditorDialog::OnSecondaryUpdate)
    EVT_UPDATE_UI(wxShortcutItemEditorDialog::ID_SECONDARY_ALT, wxShortcutItemEditorDialog::OnSecondaryUpdate)
    EVT_UPDATE_UI(wxShortcutItemEditorDialog::ID_SECONDARY_KEY, wxShortcutItemEditorDialog::OnSecondaryUpdate)
    EVT_UPDATE_UI(wxShortcutItemEditorDialog::ID_NAME, wxShortcutItemEditorDialog::OnNameUpdate)
    EVT_BUTTON(wxShortcutItemEditorDialog::ID_INSERT_SYMBOL, wxShortcutItemEditorDialog::OnInsertSymbolClick)
    EVT_BUTTON(wxID_OK, wxShortcutItemEditorDialog::OnOkClick)
    EVT_BUTTON(wxID_HELP, wxShortcutItemEditorDialog::OnHelp)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace
{

    // "Category/Name" of every other shortcut using the key, one a line.
    wxString ClashingShortcuts(const wxShortcuts& list, const wxShortcut& edited, const wxString& initialName,
                               bool primary)
    {
        // Primary and secondary keys are looked up separately, so one combination may serve as the
        // primary key of one shortcut and the secondary key of another.
        const wxShortcutKey& key = primary ? edited.m_primary : edited.m_secondary;
        wxArrayInt users;
        list.FindKeyUsers(users, key.m_keyCode, key.m_flags, primary);
        wxString text;
        for (int position : users) {
            const wxShortcut& user = list.Item(static_cast<size_t>(position));
            // The list still holds the shortcut being edited under its old name, so it must not
            // count as a clash with itself. If "Arrow" is renamed to "Dart" in the same category,
            // the entry found is still "Arrow" and is skipped through initialName.
            if (user.m_category == edited.m_category &&
                (user.m_name == edited.m_name || user.m_name == initialName))
                continue;
            // Items of one dynamic menu are never shown together, so they may share a key.
            if (!user.m_dynamicMenuGroup.empty() && user.m_dynamicMenuGroup == edited.m_dynamicMenuGroup)
                continue;
            // The separator goes in before every entry but the first, giving for example
            // "Edit/Copy", a line break, then "Edit/Cut". An empty result means no clash, which is
            // what the caller tests for.
            if (!text.empty())
                text += wxS("\n");
            text += user.m_category + wxS("/") + user.m_name;
        }
        return text;
    }

} // namespace

// The checks run in a fixed order and the first problem found is the one reported: primary clash,
// primary modifier, secondary clash, then the name. A key that is not enabled is not checked at
// all. Message and caption are written only when the result is true.
bool FindShortcutEditProblem(const wxShortcutManager* manager, const wxShortcut& edited,
                             const wxString& initialName, bool symbolMode, wxString& message,
                             wxString& caption)
{
    if (!manager)
        return false;
    const wxShortcuts& list = manager->GetShortcuts();
    if (edited.m_primary.m_enabled) {
        const wxString clash = ClashingShortcuts(list, edited, initialName, true);
        if (!clash.empty()) {
            message = wxString::Format(_("Sorry, there is a clash with one or more primary shortcut:\n\n%s"),
                                       clash);
            caption = _("Shortcut Clash");
            return true;
        }
        // A bare key is accepted as a primary shortcut only from F1 to F12. F5 with flags 0
        // passes, while the letter A with flags 0 is refused, and so is F13, which lies just past
        // the range. The secondary key has no such rule, since it is pressed after a prefix
        // command.
        const int code = edited.m_primary.m_keyCode;
        if (edited.m_primary.m_flags == 0 && !(code >= WXK_F1 && code <= WXK_F12)) {
            message = _("At least one modifier must be specified for the primary shortcut.");
            caption = _("Shortcut Modifier Problem");
            return true;
        }
    }
    if (edited.m_secondary.m_enabled) {
        const wxString clash = ClashingShortcuts(list, edited, initialName, false);
        if (!clash.empty()) {
            message = wxString::Format(
                _("Sorry, there is a clash with one or more secondary shortcut %s:\n\n"), clash);
            caption = _("Shortcut Clash");
            return true;
        }
    }
    // Only symbol shortcuts show the name field, so the name rules below do not concern the other
    // types.
    if (!symbolMode)
        return false;
    if (edited.m_name.empty()) {
        message = _("Sorry, you must give a name to this shortcut.");
        caption = _("New Shortcut");
        return true;
    }
    // An unchanged name would be found in the list as the shortcut itself, so it is let through
    // before the lookup. FindShortcut gives -1 for a name that is free in this category; the same
    // name in another category does not matter.
    if (edited.m_name == initialName || list.FindShortcut(edited.m_category, edited.m_name) == -1)
        return false;
    message = wxString::Format(_("Sorry, there was already a symbol shortcut called %s."), edited.m_name);
    caption = _("New Shortcut");
    return true;
}

// The key names must be ready before the controls are filled, so both constructors call this
// first. The display names and key codes are used as parallel arrays: a row of the combo box is an
// index into both.
void wxShortcutItemEditorDialog::Init()
{
    m_keyNames.Init();
}

bool wxShortcutItemEditorDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                        const wxPoint& pos, const wxSize& size, long style)
{
    // The extra style is set before the window is created, because the context help button in the
    // caption depends on it at creation. SetExtraStyle replaces the whole set, so the event
    // blocking that dialogs have by default is named again.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Fits the dialog to its controls and makes that its minimum size. It has to follow
    // CreateControls, which sets the sizer and hides the sections that are not needed.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

// Without a customization object, tool tips are shown.
bool wxShortcutItemEditorDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

void wxShortcutItemEditorDialog::CreateControls()
{
    // Sizes are given in dialog units and converted to pixels, so the spacing follows the dialog's
    // font.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(ShowToolTips());
    const auto checkBox = [&](int id, const wxString& label, const wxString& helpText) {
        auto* box = new wxCheckBox(this, id, label);
        help(box, helpText);
        return box;
    };
    const int keyWidth = ConvertDialogToPixels(wxSize(80, 0)).x;
    // Builds one row of modifiers and key list, storing the new controls through the reference
    // parameters. The four ids must be consecutive in the order Shift, Ctrl, Alt, key: starting
    // from ID_PRIMARY_SHIFT, 11102, they are 11102, 11103, 11104 and 11105. The event table relies
    // on the same ids.
    const auto keyRow = [&](wxCheckBox*& shift, wxCheckBox*& ctrl, wxCheckBox*& alt, wxComboBox*& list,
                            int firstId, const wxString& keyHelp) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddSpacer(ConvertDialogToPixels(wxSize(10, 0)).x);
        shift = checkBox(firstId, _("Shift"), _("The Shift modifier."));
        ctrl = checkBox(firstId + 1, _("Ctrl"), _("The Control modifier."));
        alt = checkBox(firstId + 2, _("Alt"), _("The Alt modifier."));
        // Read-only, so the user can only pick an existing row. It starts empty and is filled by
        // KeyToControls.
        list = new wxComboBox(this, firstId + 3, wxString(), wxDefaultPosition, wxSize(keyWidth, -1), 0,
                              nullptr, wxCB_READONLY);
        help(list, keyHelp);
        for (wxWindow* window :
             {static_cast<wxWindow*>(shift), static_cast<wxWindow*>(ctrl), static_cast<wxWindow*>(alt)})
            row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        row->Add(list, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
        return row;
    };

    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    m_titleCtrl = new wxStaticText(this, wxID_STATIC, _("Editing shortcut for ..."));
    main->Add(m_titleCtrl, 0, wxALL, border);
    m_primaryCtrl = checkBox(ID_PRIMARY, _("Primary shortcut, used from the main application window:"),
                             _("Enables the primary shortcut."));
    main->Add(m_primaryCtrl, 0, wxALL, border);
    main->Add(keyRow(m_primaryShiftCtrl, m_primaryCtrlCtrl, m_primaryAltCtrl, m_primaryKeyCtrl,
                     ID_PRIMARY_SHIFT, _("The primary shortcut key.")),
              0, wxGROW);
    m_secondaryCtrl = checkBox(ID_SECONDARY, _("Secondary shortcut, used after a \"prefix\" command:"),
                               _("Enables the secondary shortcut."));
    main->Add(m_secondaryCtrl, 0, wxALL, border);
    main->Add(keyRow(m_secondaryShiftCtrl, m_secondaryCtrlCtrl, m_secondaryAltCtrl, m_secondaryKeyCtrl,
                     ID_SECONDARY_SHIFT, _("The secondary shortcut key.")),
              0, wxGROW);

    // Name and symbol share one sizer so that both can be hidden together when the shortcut is not
    // a symbol.
    m_nameSection = new wxBoxSizer(wxVERTICAL);
    main->Add(m_nameSection, 0, wxGROW);
    m_nameSection->Add(new wxStaticText(this, wxID_STATIC, _("&Name:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_nameCtrl = new wxTextCtrl(this, ID_NAME);
    help(m_nameCtrl, _("The shortcut name."));
    m_nameSection->Add(m_nameCtrl, 0, wxGROW | wxALL, border);
    m_nameSection->Add(new wxStaticText(this, wxID_STATIC, _("&Symbol:")), 0, wxLEFT | wxRIGHT | wxTOP,
                       border);
    auto* symbolRow = new wxBoxSizer(wxHORIZONTAL);
    m_nameSection->Add(symbolRow, 0, wxGROW);
    m_symbolCtrl = new wxTextCtrl(this, ID_SYMBOL);
    help(m_symbolCtrl, _("The symbol or text associated with this shortcut."));
    symbolRow->Add(m_symbolCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* insertSymbol = new wxButton(this, ID_INSERT_SYMBOL, _("Insert S&ymbol..."), wxDefaultPosition,
                                      wxDefaultSize, wxBU_EXACTFIT);
    help(insertSymbol, _("Prompts for a Unicode symbol."));
    symbolRow->Add(insertSymbol, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_favouriteCtrl =
        checkBox(ID_FAVOURITE, _("&Favourite"), _("If checked, will appear in favourites menu."));
    m_favouriteCtrl->SetValue(false);
    main->Add(m_favouriteCtrl, 0, wxALL, border);
    main->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);

    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
    auto* helpButton = new wxButton(this, wxID_HELP, _("&Help"));
    buttons->AddButton(helpButton);
    buttons->Realize();
    main->Add(buttons, 0, wxGROW | wxALL, border);

    // The validators keep pointers into m_shortcut, so the record can be reassigned as a whole but
    // must live as long as the controls. The values move only when the transfer methods run.
    m_nameCtrl->SetValidator(wxTextValidator(wxFILTER_NONE, &m_shortcut.m_name));
    m_symbolCtrl->SetValidator(wxTextValidator(wxFILTER_NONE, &m_shortcut.m_stringValue));
    m_favouriteCtrl->SetValidator(wxGenericValidator(&m_shortcut.m_favourite));
    // Remembers the name before the user can edit it, since the checks on OK need it to recognise
    // the shortcut in the list. m_shortcut must therefore be filled before Create.
    m_initialName = m_shortcut.m_name;
    // The normal font has to be saved before SetSymbolFont changes it, as it is both the fallback
    // and the source of the point size.
    m_normalSymbolFont = m_symbolCtrl->GetFont();
    if (!m_shortcut.m_fontName.empty())
        SetSymbolFont(m_shortcut.m_fontName);
    // Outside symbol mode the name section goes and the title stays, whatever m_hideTitle says,
    // because the title is then what names the shortcut.
    if (!m_symbolMode)
        main->Hide(m_nameSection, true);
    else if (m_hideTitle)
        m_titleCtrl->Hide();
    if (!sm_uiCustomization || sm_helpId == -1)
        helpButton->Hide();
    ok->SetFocus();
}

// An empty face name brings back the normal font. Any other face is shown at the normal font's
// point size, and the font applies to the whole symbol field.
void wxShortcutItemEditorDialog::SetSymbolFont(const wxString& faceName)
{
    if (faceName.empty()) {
        m_symbolCtrl->SetFont(m_normalSymbolFont);
        return;
    }
    m_symbolCtrl->SetFont(wxFont(m_normalSymbolFont.GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                 wxFONTWEIGHT_NORMAL, false, faceName));
}

void wxShortcutItemEditorDialog::KeyToControls(const wxShortcutKey& key, wxCheckBox* enabled,
                                               wxCheckBox* shift, wxCheckBox* ctrl, wxCheckBox* alt,
                                               wxComboBox* list)
{
    // The list is cleared before it is filled, so repeated transfers do not add the rows twice.
    // Freezing avoids repainting while the rows are added.
    list->Freeze();
    list->Clear();
    list->Append(m_keyNames.GetDisplayNames());
    list->Thaw();
    enabled->SetValue(key.m_enabled);
    shift->SetValue((key.m_flags & wxSHORTCUT_SHIFT) != 0);
    ctrl->SetValue((key.m_flags & wxSHORTCUT_CTRL) != 0);
    alt->SetValue((key.m_flags & wxSHORTCUT_ALT) != 0);
    // A key that is not enabled, or whose code is not among the known ones, selects row 0, so the
    // list has a selection either way.
    int row = key.m_enabled ? m_keyNames.GetCodes().Index(key.m_keyCode) : 0;
    list->SetSelection(row == wxNOT_FOUND ? 0 : row);
}

void wxShortcutItemEditorDialog::KeyFromControls(wxShortcutKey& key, wxCheckBox* enabled, wxCheckBox* shift,
                                                 wxCheckBox* ctrl, wxCheckBox* alt, wxComboBox* list) const
{
    key.m_enabled = enabled->GetValue();
    int flags = 0;
    if (shift->GetValue())
        flags |= wxSHORTCUT_SHIFT;
    if (ctrl->GetValue())
        flags |= wxSHORTCUT_CTRL;
    if (alt->GetValue())
        flags |= wxSHORTCUT_ALT;
    // The modifiers are stored even when the key is not enabled; only the key code is dropped in
    // that case.
    key.SetFlags(flags);
    // GetSelection gives wxNOT_FOUND, which is -1, when no row is chosen. The sign is tested
    // before the cast, because -1 as size_t would become a huge index. A key that is off, or has
    // no valid row, gets code 0.
    const int row = list->GetSelection();
    key.m_keyCode = key.m_enabled && row >= 0 && static_cast<size_t>(row) < m_keyNames.GetCount()
                        ? m_keyNames.GetCodes()[static_cast<size_t>(row)]
                        : 0;
}

bool wxShortcutItemEditorDialog::TransferDataToWindow()
{
    // The base call runs the validators for name, symbol and favourite. The keys have no
    // validators and are set by hand below.
    wxDialog::TransferDataToWindow();
    m_titleCtrl->SetLabel(_("Editing shortcut for") + wxS(" ") + wxGetTranslation(m_shortcut.m_name));
    KeyToControls(m_shortcut.m_primary, m_primaryCtrl, m_primaryShiftCtrl, m_primaryCtrlCtrl,
                  m_primaryAltCtrl, m_primaryKeyCtrl);
    KeyToControls(m_shortcut.m_secondary, m_secondaryCtrl, m_secondaryShiftCtrl, m_secondaryCtrlCtrl,
                  m_secondaryAltCtrl, m_secondaryKeyCtrl);
    return true;
}

bool wxShortcutItemEditorDialog::TransferDataFromWindow()
{
    // Writes into the dialog's working copy only, so the manager's record stays untouched until
    // EditShortcut takes the copy over.
    wxDialog::TransferDataFromWindow();
    KeyFromControls(m_shortcut.m_primary, m_primaryCtrl, m_primaryShiftCtrl, m_primaryCtrlCtrl,
                    m_primaryAltCtrl, m_primaryKeyCtrl);
    KeyFromControls(m_shortcut.m_secondary, m_secondaryCtrl, m_secondaryShiftCtrl, m_secondaryCtrlCtrl,
                    m_secondaryAltCtrl, m_secondaryKeyCtrl);
    return true;
}

// Serves the primary modifiers and key list, greying them while the primary box is unticked. The
// box itself is not in the event table, so it can be ticked again. The null test covers events
// that arrive before the controls exist.
void wxShortcutItemEditorDialog::OnPrimaryUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_primaryCtrl && m_primaryCtrl->GetValue());
}

void wxShortcutItemEditorDialog::OnSecondaryUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_secondaryCtrl && m_secondaryCtrl->GetValue());
}

void wxShortcutItemEditorDialog::OnNameUpdate(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

void wxShortcutItemEditorDialog::OnInsertSymbolClick(wxCommandEvent& WXUNUSED(event))
{
    wxSymbolPickerDialog picker(wxString(), m_shortcut.m_fontName, wxString(), this, wxID_ANY, _("Symbols"),
                                wxDefaultPosition, wxSize(400, 300),
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    if (picker.ShowModal() != wxID_OK)
        return;
    // The font goes straight into the working copy because no control holds it, while the symbol
    // is written to the text field and reaches the copy on OK. Cancelling the picker leaves both
    // as they were.
    m_shortcut.m_fontName = picker.GetFontName();
    SetSymbolFont(m_shortcut.m_fontName);
    // Moving to the end first appends the symbol to the existing text instead of inserting it at
    // the cursor or over a selection.
    m_symbolCtrl->SetInsertionPointEnd();
    m_symbolCtrl->WriteText(picker.GetSymbol());
}

void wxShortcutItemEditorDialog::OnOkClick(wxCommandEvent& WXUNUSED(event))
{
    // The controls must be read first, since the check looks at m_shortcut and not at the windows.
    // After a refusal the dialog stays open with the user's input still in place.
    TransferDataFromWindow();
    wxString message;
    wxString caption;
    if (FindShortcutEditProblem(m_shortcutManager, m_shortcut, m_initialName, m_symbolMode, message,
                                caption)) {
        wxMessageBox(message, caption, wxOK | wxICON_INFORMATION, this);
        return;
    }
    // The event is not skipped, so wxDialog's own OK handling does not run and the dialog has to
    // be ended here. EndModal requires that it was opened with ShowModal.
    EndModal(wxID_OK);
}

void wxShortcutItemEditorDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization && sm_helpId != -1)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

// True only when the user pressed OK and the record really changed; cancelling and an OK without
// changes both give false. The record is passed by reference and overwritten in place.
bool wxShortcutManager::EditShortcut(wxShortcut& record, wxWindow* window)
{
    // Made with the default constructor so that the manager, mode and shortcut can be set before
    // Create builds the controls from them.
    wxShortcutItemEditorDialog dialog;
    dialog.m_shortcutManager = this;
    dialog.m_symbolMode = record.m_type == wxS("symbol");
    dialog.m_shortcut = record;
    wxWindow* parent = window ? wxGetTopLevelParent(window) : nullptr;
    dialog.Create(parent, wxShortcutItemEditorDialog::ID_SHORTCUT_ITEM_EDITOR, _("Edit Shortcut"),
                  wxDefaultPosition, wxSize(267, 185),
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    return TakeEditedShortcut(record, dialog.m_shortcut);
}

bool wxShortcutManager::TakeEditedShortcut(wxShortcut& record, const wxShortcut& edited)
{
    if (edited == record)
        return false;
    // Reached only for a real difference, so an edit that changes nothing does not mark the
    // manager as changed.
    SetModified(true);
    // The names are compared before the assignment overwrites the old one. The index is rebuilt
    // afterwards, so that it sees the new name. Changed keys, symbols or fonts leave it alone.
    const bool renamed = edited.m_name != record.m_name;
    record = edited;
    if (renamed)
        m_shortcuts.BuildIndex();
    return true;
}
