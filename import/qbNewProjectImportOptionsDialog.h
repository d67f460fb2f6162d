#pragma once

// Project Import Options, from the New Project wizard's Locations page: how documents are read
// from now on (the program's import settings, kept in its configuration) and how this project's
// document is converted (its encoding, tabs, empty paragraphs, basic CSS and the styles given to
// imported text, kept in the wizard's record). Only OK changes anything.

#include <wx/dialog.h>
#include <wx/intl.h>

class qbNewProjectWizard;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxComboBox;
class wxConfigBase;
class wxNotebook;
class wxSpinCtrl;

class qbNewProjectImportOptionsDialog : public wxDialog
{
public:
    qbNewProjectImportOptionsDialog() = default;

    void SetWizard(qbNewProjectWizard* wizard) { m_wizard = wizard; }
    // The configuration the program's import settings are kept in; the project manager's when none
    // is set.
    void SetConfig(wxConfigBase* config) { m_config = config; }
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Project Import Options"));

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxCheckBox* GetKeyCtrl(const wxString& key) const;
    wxCheckBox* GetTabsCtrl() const { return m_tabs; }
    wxSpinCtrl* GetTabSpacesCtrl() const { return m_tabSpaces; }
    wxSpinCtrl* GetImageWidthCtrl() const { return m_imageWidth; }
    wxChoice* GetEncodingCtrl() const { return m_encoding; }
    wxChoice* GetFontSubstitutionCtrl() const { return m_fontSubstitution; }
    wxCheckBox* GetBasicCSSCtrl() const { return m_basicCSS; }
    wxComboBox* GetFirstStyleCtrl() const { return m_firstStyle; }
    wxComboBox* GetSubsequentStyleCtrl() const { return m_subsequentStyle; }
    wxComboBox* GetHeadingStyleCtrl() const { return m_headingStyle; }
    wxCheckListBox* GetFormatsCtrl() const { return m_formats; }
    // Check All and Clear All of the Formats page.
    void TickAllFormats(bool tick);

private:
    void CreateControls();
    void CreateFormatsPage(wxNotebook* notebook);
    wxConfigBase* Config() const;

    qbNewProjectWizard* m_wizard = nullptr;
    wxConfigBase* m_config = nullptr;
    wxCheckBox* m_discardEmpty = nullptr;
    wxCheckBox* m_tabs = nullptr;
    wxSpinCtrl* m_tabSpaces = nullptr;
    wxSpinCtrl* m_imageWidth = nullptr;
    wxChoice* m_encoding = nullptr;
    wxChoice* m_fontSubstitution = nullptr;
    wxCheckBox* m_basicCSS = nullptr;
    wxComboBox* m_firstStyle = nullptr;
    wxComboBox* m_subsequentStyle = nullptr;
    wxComboBox* m_headingStyle = nullptr;
    wxCheckListBox* m_formats = nullptr;

    wxDECLARE_CLASS(qbNewProjectImportOptionsDialog);
};
