/*
 * Builds a page of the project properties dialog and edits that dialog's working project data, not
 * the project itself. Most controls have validators tied straight to fields of that data. The
 * encoding goes through an index, and the bullet font is moved by hand in the two transfer
 * methods. A chosen bullet symbol and accepted drawing options are written to the working data at
 * once. On request, accepted drawing options are also applied to the project's documents by
 * loading and saving them.
 */
#include "tools/ebOptionsPage.h"

#include "documents/qbRichTextScrap.h"
#include "framework/tsProjectManager.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/AttributeRecords.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbDrawingObjectOptionsDialog.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/richtext/richtextsymboldlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valgen.h>
#include <wx/valnum.h>
#include <wx/valtext.h>

wxIMPLEMENT_DYNAMIC_CLASS(ebOptionsPage, wxPanel);

namespace {

// Default runner, which shows the dialog modally; SetDrawingOptionsRunner can put another function
// in its place.
int ShowDrawingOptions(wxDialog& dialog)
{
    return dialog.ShowModal();
}

// Shared by all pages, so a replaced runner stays in force until it is set again.
ebOptionsPage::DrawingOptionsRunner g_drawingOptionsRunner = ShowDrawingOptions;

int ShowSymbolPicker(wxSymbolPickerDialog& dialog)
{
    return dialog.ShowModal();
}

ebOptionsPage::SymbolPickerRunner g_symbolPickerRunner = ShowSymbolPicker;

// Fetches the bullets afresh on each call, because they live inside the current dialog's data and
// go away with it. Null means that no properties dialog is current.
wxBulletInfo* WorkingBullets()
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return dialog ? &dialog->GetProjectData().m_bulletInfo : nullptr;
}

} // namespace

// Null brings back the default, so the stored pointer can be called without a test.
void ebOptionsPage::SetDrawingOptionsRunner(DrawingOptionsRunner runner)
{
    g_drawingOptionsRunner = runner ? runner : ShowDrawingOptions;
}

void ebOptionsPage::SetSymbolPickerRunner(SymbolPickerRunner runner)
{
    g_symbolPickerRunner = runner ? runner : ShowSymbolPicker;
}

ebOptionsPage::ebOptionsPage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style)
{
    Create(parent, id, pos, size, style);
}

bool ebOptionsPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    // CreateControls leaves the page without a sizer when no properties dialog is current, hence
    // the test.
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

// Needs a current properties dialog and creates nothing without one. The validators keep pointers
// into that dialog's project data, so the page must not transfer data after the dialog is gone.
void ebOptionsPage::CreateControls()
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    if (!dialog)
        return;
    qbQuobeProjectData& data = dialog->GetProjectData();
    ebEpubOptions& epub = data.m_epubOptions;
    // An encoding that is not found gives a negative index, which becomes 0, the first entry. The
    // index is a member because the validator below keeps its address beyond this method.
    m_encodingIndex = std::max(0, wxEncodingEnumeratorModule::GetEncodingIndex(epub.m_importEncoding));

    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, 5);
    // Adds a check box whose validator reads and writes the given flag, so the flag has to outlive
    // the page's transfers.
    const auto check = [&](wxSizer* sizer, int id, const wxString& label, bool* value, const wxString& help) {
        auto* box = new wxCheckBox(this, id, label);
        box->SetValidator(wxGenericValidator(value));
        ebSetControlHelp(box, help);
        // A column takes no vertical alignment; a grid row does.
        auto* boxSizer = wxDynamicCast(sizer, wxBoxSizer);
        // A flex grid is not a wxBoxSizer, so the cast gives null there and the box is centred in
        // its row.
        const bool vertical = boxSizer && boxSizer->GetOrientation() == wxVERTICAL;
        sizer->Add(box, 0, (vertical ? 0 : wxALIGN_CENTER_VERTICAL) | wxALL, 5);
        return box;
    };
    // Adds two cells, label and control, which make up one row of the two-column grids.
    const auto labelled = [&](wxSizer* grid, const wxString& label, wxWindow* control, const wxString& help) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        ebSetControlHelp(control, help);
    };

    qbAddPropertiesHeading(this, column, _("Import options"));
    auto* importGrid = new wxFlexGridSizer(0, 2, 0, 0);
    column->Add(importGrid, 0, wxEXPAND);
    auto* encoding = m_encodingCtrl = new wxChoice(this, ID_IMPORT_ENCODING, wxDefaultPosition, wxDefaultSize,
                                  wxEncodingEnumeratorModule::GetEncodingDescriptions());
    // Tied to an int, the validator carries the position in the list rather than the text.
    // TransferDataFromWindow turns the position into an encoding name.
    encoding->SetValidator(wxGenericValidator(&m_encodingIndex));
    labelled(importGrid, _("&Import encoding:"), encoding, _("The encoding used when importing text files."));
    check(column, ID_TAKE_TITLE, _("Take title from first line of te&xt files"),
          &epub.m_takeTitleFromFirstLine,
          _("When adding a text file, uses the first line for the chapter title."));
    check(column, ID_RESOLVE_CLASHING_STYLES, _("&Resolve clashing styles"),
          &data.m_resolveClashingStylesOnImport,
          _("When importing into an existing project, Quobe will clone styles that differ from those in the "
            "original sheet. Clear to avoid duplicate similar styles."));

    qbAddPropertiesHeading(this, column, _("HTML options"));
    auto* htmlGrid = new wxFlexGridSizer(0, 2, 0, 0);
    column->Add(htmlGrid, 0, wxEXPAND);
    const int numberWidth = FromDIP(80);
    auto* mm = new wxTextCtrl(this, ID_MM_SCALE, wxEmptyString, wxDefaultPosition, wxSize(numberWidth, -1));
    // The validator works with two decimals, so a stored 0.353 is shown as 0.35.
    mm->SetValidator(wxFloatingPointValidator<double>(2, &epub.m_emMMScaleFactor));
    labelled(htmlGrid, _("&Dimension scale factor (mm to em): multiply mm by"), mm,
             _("Determines 'em' value from absolute dimensions."));
    auto* points =
        new wxTextCtrl(this, ID_POINT_SCALE, wxEmptyString, wxDefaultPosition, wxSize(numberWidth, -1));
    points->SetValidator(wxFloatingPointValidator<double>(2, &epub.m_emPointScaleFactor));
    labelled(htmlGrid, _("&Text size scale factor (pt to em): divide point size by"), points,
             _("Determines 'em' value from point size."));
    // The check box takes the cell where other rows have their label, and the DPI field is added
    // by itself to the second cell.
    check(htmlGrid, ID_USE_CUSTOM_PPI, _("&Use custom DPI for conversions:"), &epub.m_useCustomPPI,
          _("Check to use a consistent dots per inch value on all Quobe platforms."));
    auto* ppi =
        new wxTextCtrl(this, ID_CUSTOM_PPI, wxEmptyString, wxDefaultPosition, wxSize(numberWidth, -1));
    wxIntegerValidator<int> ppiValidator(&epub.m_customPPI);
    // The limit has to be set before SetValidator, because the control keeps its own clone. With a
    // minimum of 1, zero and negative values are not accepted.
    ppiValidator.SetMin(1);
    ppi->SetValidator(ppiValidator);
    ebSetControlHelp(ppi, _("Dots per inch to use for converting font sizes to pixel units."));
    htmlGrid->Add(ppi, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* extension =
        new wxTextCtrl(this, ID_HTML_EXTENSION, wxEmptyString, wxDefaultPosition, wxSize(numberWidth, -1));
    extension->SetValidator(wxTextValidator(wxFILTER_NONE, &epub.m_htmlFileExtension));
    labelled(htmlGrid, _("HTML &file extension:"), extension,
             _("The file extension for HTML files, such as html or xhtml."));

    qbAddPropertiesHeading(this, column, _("ODT options"));
    auto* odtGrid = new wxFlexGridSizer(0, 2, 0, 0);
    column->Add(odtGrid, 0, wxEXPAND);
    // The fonts are listed when the page is shown; a name not installed may still be typed.
    m_bulletFontCtrl = new wxComboBox(this, ID_BULLET_FONT, wxEmptyString, wxDefaultPosition,
                                      wxSize(FromDIP(220), -1), wxArrayString(), wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    // The font has no validator: it is reached through the accessors of wxBulletInfo, so
    // TransferDataToWindow and TransferDataFromWindow carry it.
    labelled(odtGrid, _("Bullet &font:"), m_bulletFontCtrl, _("The bullet font for ODT output."));
    odtGrid->Add(new wxStaticText(this, wxID_STATIC, _("&Bullet for")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* bulletRow = new wxBoxSizer(wxHORIZONTAL);
    odtGrid->Add(bulletRow, 0, wxALIGN_CENTER_VERTICAL);
    // Left empty here; TransferDataToWindow fills in the type names.
    m_bulletTypeCtrl = new wxChoice(this, ID_BULLET_TYPE);
    ebSetControlHelp(m_bulletTypeCtrl, _("The standard bullet type."));
    bulletRow->Add(m_bulletTypeCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bulletRow->Add(new wxStaticText(this, wxID_STATIC, _("is")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_bulletSymbolCtrl = new wxButton(this, ID_BULLET_SYMBOL, "*", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // Keeps the exact-fit button from becoming tiny around a single narrow symbol.
    m_bulletSymbolCtrl->SetMinSize(wxSize(FromDIP(48), -1));
    ebSetControlHelp(m_bulletSymbolCtrl, _("Choose a symbol for this bullet type."));
    bulletRow->Add(m_bulletSymbolCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    qbAddPropertiesHeading(this, column, _("Spelling options"));
    auto* spellingRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(spellingRow, 0, wxEXPAND);
    spellingRow->Add(new wxStaticText(this, wxID_STATIC, _("&Documents to exclude (by tag):")), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* excluded = m_excludedDocumentsCtrl = new wxTextCtrl(this, ID_EXCLUDED_DOCUMENTS);
    // The text is stored as typed; this page does not split it into tags.
    excluded->SetValidator(wxTextValidator(wxFILTER_NONE, &data.m_spellCheckIgnoreDocuments));
    ebSetControlHelp(excluded,
                     _("Tags separated by pipes or commas indicating any documents to be excluded. Can "
                       "use * to mean all characters."));
    spellingRow->Add(excluded, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    qbAddPropertiesHeading(this, column, _("Other options"));
    check(column, ID_COMPRESS, _("Compress &project"), &data.m_compressProject,
          _("Check to compress the project."));
    auto* drawing = new wxButton(this, ID_DRAWING_OPTIONS, _("&Drawing Object Options"));
    ebSetControlHelp(drawing, _("Shows options for creating, loading and saving drawing object bitmaps."));
    column->Add(drawing, 0, wxALL, 5);

    // These controls are disabled while the properties dialog is read-only. The drawing options
    // button is not in the list; its dialog is told about the read-only state when it opens.
    for (int id : {ID_IMPORT_ENCODING, ID_TAKE_TITLE, ID_MM_SCALE, ID_POINT_SCALE, ID_USE_CUSTOM_PPI,
                   ID_CUSTOM_PPI, ID_HTML_EXTENSION, ID_BULLET_FONT, ID_BULLET_TYPE, ID_BULLET_SYMBOL, ID_COMPRESS})
        Bind(wxEVT_UPDATE_UI, &ebOptionsPage::OnUpdateIfEditable, this, id);
    Bind(wxEVT_COMBOBOX, &ebOptionsPage::OnBulletFontSelected, this, ID_BULLET_FONT);
    // Enter reaches this handler because the combo box has wxTE_PROCESS_ENTER. It lets a typed
    // font name update the symbol button just as a picked one does.
    Bind(wxEVT_TEXT_ENTER, &ebOptionsPage::OnBulletFontSelected, this, ID_BULLET_FONT);
    Bind(wxEVT_CHOICE, &ebOptionsPage::OnBulletTypeSelected, this, ID_BULLET_TYPE);
    Bind(wxEVT_BUTTON, &ebOptionsPage::OnChooseBulletSymbol, this, ID_BULLET_SYMBOL);
    Bind(wxEVT_BUTTON, &ebOptionsPage::OnDrawingObjectOptions, this, ID_DRAWING_OPTIONS);
}

// Without a current dialog or without controls, the base class alone does the transfer.
bool ebOptionsPage::TransferDataToWindow()
{
    const wxBulletInfo* bullets = WorkingBullets();
    if (!bullets || !m_bulletTypeCtrl)
        return wxPanel::TransferDataToWindow();
    wxArrayString types;
    // Names are added in the order of wxBulletInfo, so a position in the choice is also the index
    // of the symbol. UpdateBulletButton and OnChooseBulletSymbol depend on this; sorting the
    // choice would break it.
    for (const wxString& name : bullets->GetSymbolNames())
        types.Add(wxGetTranslation(name));
    m_bulletTypeCtrl->Set(types);
    wxPanel::TransferDataToWindow();
    // Listing the fonts empties the text, so the list comes before the project's font.
    m_bulletFontCtrl->Set(GetInstalledFontNames());
    m_bulletFontCtrl->ChangeValue(bullets->GetFontName());
    if (!types.empty())
        m_bulletTypeCtrl->SetSelection(0);
    // Index 0 is fine for an empty list as well, since UpdateBulletButton checks the range and
    // then shows an empty label.
    UpdateBulletButton(0);
    return true;
}

bool ebOptionsPage::TransferDataFromWindow()
{
    // Has to run first: the validator puts the current encoding selection into m_encodingIndex,
    // which is read below.
    wxPanel::TransferDataFromWindow();
    if (wxBulletInfo* bullets = WorkingBullets(); bullets && m_bulletFontCtrl)
        bullets->SetFontName(m_bulletFontCtrl->GetValue());
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    // -1 is the index of a choice without a selection. In that case, or when the index yields no
    // name, the encoding stored so far is kept.
    if (dialog && m_encodingIndex != -1) {
        const wxString name = wxEncodingEnumeratorModule::GetEncodingNameByIndex(m_encodingIndex);
        if (!name.empty())
            dialog->GetProjectData().m_epubOptions.m_importEncoding = name;
    }
    return true;
}

// Without a current dialog the page counts as editable.
bool ebOptionsPage::IsReadOnly() const
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return dialog && dialog->IsReadOnly();
}

void ebOptionsPage::OnUpdateIfEditable(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly());
}

// Shows the symbol of the given bullet type on the button, in the bullet font. An index out of
// range, such as wxNOT_FOUND, gives an empty label.
void ebOptionsPage::UpdateBulletButton(int index)
{
    const wxBulletInfo* bullets = WorkingBullets();
    if (!bullets || !m_bulletSymbolCtrl)
        return;
    const wxString face = m_bulletFontCtrl->GetValue();
    // A typed name may belong to no installed font; the button then keeps the font it had.
    if (!face.empty() && GetInstalledFontNames().Index(face) != wxNOT_FOUND)
        m_bulletSymbolCtrl->SetFont(
            wxFont(16, wxFONTFAMILY_DECORATIVE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, face));
    wxString symbol;
    if (index >= 0 && static_cast<size_t>(index) < bullets->GetCount())
        symbol = bullets->GetSymbolValues()[static_cast<size_t>(index)];
    // An ampersand is a symbol here, not a mnemonic.
    m_bulletSymbolCtrl->SetLabel(wxControl::EscapeMnemonics(symbol));
    // A new font or symbol can change the button's best size, so the row is laid out again.
    Layout();
}

void ebOptionsPage::OnBulletFontSelected(wxCommandEvent& WXUNUSED(event))
{
    UpdateBulletButton(m_bulletTypeCtrl->GetSelection());
}

void ebOptionsPage::OnBulletTypeSelected(wxCommandEvent& event)
{
    UpdateBulletButton(event.GetSelection());
}

// Lets the user pick a symbol for the selected bullet type. Until a symbol has been accepted,
// every way out leaves the bullets and the font unchanged.
void ebOptionsPage::OnChooseBulletSymbol(wxCommandEvent& WXUNUSED(event))
{
    wxBulletInfo* bullets = WorkingBullets();
    if (!bullets)
        return;
    const wxString font = m_bulletFontCtrl->GetValue();
    wxString symbol;
    wxString chosenFont;
    {
        // GetLabelText undoes the escaping done by UpdateBulletButton: a label of "&&" reaches the
        // picker as "&". The bullet font serves both as the starting font and as the font of
        // normal text.
        wxSymbolPickerDialog dialog(m_bulletSymbolCtrl->GetLabelText(), font, font,
                                    wxGetTopLevelParent(this), wxID_ANY, _("Symbols"), wxDefaultPosition,
                                    wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
        if (g_symbolPickerRunner(dialog) != wxID_OK)
            return;
        // Copied out because the dialog is destroyed at the end of this block.
        symbol = dialog.GetSymbol();
        chosenFont = dialog.GetFontName();
    }
    // With no type selected there is no entry to give the symbol to.
    const int index = m_bulletTypeCtrl->GetSelection();
    if (index == wxNOT_FOUND)
        return;
    // Refuses control characters: a tab, code 9, is rejected, while a space, code 32, passes. An
    // empty symbol passes too and clears the entry.
    if (!symbol.empty() && symbol[0] < 32) {
        tsProjectManager::Prompt(_("Sorry, this is an invalid bullet value."), tsProjectManager::AppDisplayName(),
                                 wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(this));
        return;
    }
    // The symbol goes to the working data at once, whereas a new font just changes the combo box
    // and is stored by TransferDataFromWindow.
    bullets->SetSymbolValue(static_cast<size_t>(index), symbol);
    // The picker's "(Normal text)" names no font; its normal text was the bullet font.
    if (!chosenFont.empty())
        m_bulletFontCtrl->ChangeValue(chosenFont);
    // Called after the font has been changed, so that the button shows the symbol in the new font.
    UpdateBulletButton(index);
}

// Runs the options dialog on a copy of the working settings, so cancelling leaves them as they
// were.
void ebOptionsPage::OnDrawingObjectOptions(wxCommandEvent& WXUNUSED(event))
{
    qbProjectPropertiesDialog* properties = qbProjectPropertiesDialog::GetCurrentDialog();
    if (!properties)
        return;
    wxImageFieldProperties& working = properties->GetProjectData().m_drawingObjectSettings;
    wxImageFieldProperties chosen;
    bool update = false;
    {
        qbDrawingObjectOptionsDialog dialog;
        dialog.m_imageFieldProperties = working;
        dialog.m_readOnly = properties->IsReadOnly();
        dialog.Create(wxGetTopLevelParent(this), 10000, _("Drawing Object Options"), wxDefaultPosition,
                      wxSize(267, 185),
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        if (g_drawingOptionsRunner(dialog) != wxID_OK)
            return;
        // The results are copied while the dialog still exists; it is gone before any documents
        // are updated, which can take a while.
        chosen = dialog.m_imageFieldProperties;
        update = dialog.m_updateProject;
    }
    working = chosen;
    // Documents are touched when the dialog asked for it, a project is present and the properties
    // are not read-only.
    if (update && properties->GetProject() && !properties->IsReadOnly())
        UpdateProjectDrawingObjects(*properties->GetProject(), chosen);
}

// Puts the new options into the project's live data for as long as the documents are being
// reloaded, then restores the old ones. The chosen options remain in the working data of the
// properties dialog.
void UpdateProjectDrawingObjects(qbProject& project, const wxImageFieldProperties& options)
{
    wxImageFieldProperties& live = project.GetProjectData().m_drawingObjectSettings;
    // A copy, not a reference, because the next line overwrites the live settings. A return added
    // further down would have to restore them as well.
    const wxImageFieldProperties kept = live;
    live = options;
    {
        // The message stays up until the end of this block, when all documents have been handled.
        wxBusyInfo busy(_("Updating") + "...");
        tsDocumentList documents;
        std::vector<int> depths;
        // A project without a content folder leaves the list empty, so no document is touched.
        if (tsDocument* content = project.GetContentFolder())
            project.CollectContentDocuments(documents, depths, 0, content);
        tsProjectManager* manager = tsProjectManager::Get();
        for (tsDocument* document : documents) {
            // Other kinds of document are passed over.
            if (!wxDynamicCast(document, qbRichTextScrap))
                continue;
            // Three cases follow: shown in a view, loaded without a view, and not loaded. Each is
            // meant to end in the state it was found in. Without a manager, a document with a view
            // is handled like the second case if it is loaded.
            if (document->HasView() && manager) {
                // Closing saves the modified document; opening again loads it under the new options.
                document->SetModified(true);
                // If the view does not close, the document is not opened again and stays as it is.
                if (manager->CloseDocumentView(document, nullptr, 0))
                    manager->ShowDocumentInMainFrame(document, false);
            } else if (document->IsLoaded()) {
                // This content was loaded under the old options. Saving before the unload keeps
                // edits held in memory, and the second load brings the document back under the new
                // options.
                document->SetModified(true);
                document->Save(tsSAVE_NO_PROMPT);
                document->UnloadContent();
                document->LoadContent();
            } else if (document->LoadContent()) {
                // The load in the condition already ran under the new options, so one save is
                // enough, and unloading returns the document to its former state. A document that
                // fails to load is skipped.
                document->SetModified(true);
                document->Save(tsSAVE_NO_PROMPT);
                document->UnloadContent();
            }
        }
    }
    // From here on the project has its previous settings again, whatever happened to single
    // documents above.
    live = kept;
}
