#pragma once

// The editor of one table template: its name, description, table formatting and sample data, and its
// ordered formatting commands, with a preview of the template applied to the sample table and a
// status line that warns of omissions. It works on its own copy; the opener takes it back after OK.

#include "richtextutils/tables/wxRichTextTableTemplate.h"

#include <wx/dialog.h>
#include <wx/richtext/richtextuicustomization.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxListBox;
class wxPanel;
class wxRichTextCtrl;
class wxTextCtrl;

// Writes the template's sample table into the preview, applies the template with the options and
// centres the paragraphs; the preview is frozen meanwhile, so it repaints once.
void WriteTableTemplatePreview(wxRichTextCtrl* preview, const wxRichTextTableTemplate& shown,
                               wxRichTextTableTemplateOptions& options);
// The toolkit's formatting dialog on the attributes: paragraph pages, or the box pages without the
// size page's floating and position controls. True when OK replaced the attributes.
bool EditTableTemplateFormatting(wxWindow* parent, wxRichTextAttr& attributes, bool paragraph);

class wxRichTextTableTemplateEditor : public wxDialog
{
public:
    enum
    {
        ID_COMMANDS = 11001,
        ID_ADD = 11002,
        ID_DELETE = 11003,
        ID_RENAME = 11004,
        ID_MOVE_UP = 11005,
        ID_MOVE_DOWN = 11006,
        ID_PREVIEW = 11007,
        ID_PREVIEW_SELECTED = 11008,
        ID_NOTEBOOK = 11009,
        ID_TEMPLATE_PAGE = 11010,
        ID_NAME = 11011,
        ID_DESCRIPTION = 11012,
        ID_TABLE_SET = 11013,
        ID_TABLE_CLEAR = 11014,
        ID_TABLE_SUMMARY = 11015,
        ID_COLLAPSE = 11016,
        ID_STATUS = 11019,
        ID_SAMPLE_PAGE = 11020,
        ID_SAMPLE_COLUMNS = 11021,
        ID_SAMPLE_ROWS = 11022,
        ID_SAMPLE_TEXT = 11023,
        ID_COMMAND_PAGE = 11024,
        ID_FIRST_COLUMN = 11025,
        ID_LAST_COLUMN = 11026,
        ID_ALL_COLUMNS = 11027,
        ID_FIRST_ROW = 11028,
        ID_LAST_ROW = 11029,
        ID_ALL_ROWS = 11030,
        ID_CELL_SELECTION = 11031,
        ID_BORDER_MODE = 11032,
        ID_CELL_SET = 11033,
        ID_CELL_CLEAR = 11034,
        ID_CELL_SUMMARY = 11035,
        ID_PARAGRAPH_STYLE = 11036,
        ID_PARAGRAPH_SET = 11037,
        ID_PARAGRAPH_CLEAR = 11038,
        ID_PARAGRAPH_SUMMARY = 11039
    };

    wxRichTextTableTemplateEditor() = default;
    // The template, manager and style sheet go in first: the controls and the first preview are
    // built from them.
    bool Create(wxWindow* parent, wxWindowID id = 11000, const wxString& caption = _("Table Template Editor"),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL | wxRESIZE_BORDER);

    wxRichTextTableTemplate& GetTemplate() { return m_template; }
    void SetTemplateManager(wxRichTextTableTemplateManager* manager) { m_manager = manager; }
    void SetStyleSheet(wxRichTextStyleSheet* sheet) { m_styleSheet = sheet; }
    int GetSelectedCommand() const { return m_selectedCommand; }

    virtual long GetHelpId() const { return sm_helpInfo.GetHelpId(); }
    virtual void SetHelpId(long id) { sm_helpInfo.SetHelpId(id); }
    virtual wxRichTextUICustomization* GetUICustomization() const { return sm_helpInfo.GetUICustomization(); }
    virtual void SetUICustomization(wxRichTextUICustomization* customization)
    {
        sm_helpInfo.SetUICustomization(customization);
    }
    virtual bool ShowHelp(wxWindow* window);
    static wxRichTextHelpInfo& GetHelpInfo() { return sm_helpInfo; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    void RefreshCommandList();
    void SelectCommand(int index);
    void UpdatePreview(bool transfer);

    // The commands behind the buttons, reachable without their prompts.
    bool AddCommand(const wxString& name);
    bool RenameCommand(const wxString& name);
    void DeleteSelectedCommand();
    void MoveSelectedCommand(bool up);
    // OK's checks: true when the dialog may close with this name.
    bool AcceptName();

    wxListBox* GetCommandList() const { return m_commandList; }
    wxRichTextCtrl* GetPreview() const { return m_preview; }
    wxTextCtrl* GetStatus() const { return m_status; }

private:
    void CreateControls();
    void BindCommandPage(wxRichTextTableTemplateCommand* command);
    void ShowSummaries();
    void ShowMessage(const wxString& message, const wxString& caption);
    wxRichTextTableTemplateCommand* SelectedCommand();

    wxRichTextTableTemplate m_template;
    wxRichTextTableTemplateManager* m_manager = nullptr;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    int m_selectedCommand = -1;
    wxString m_openingName;
    bool m_updating = false;

    wxListBox* m_commandList = nullptr;
    wxButton* m_addButton = nullptr;
    wxRichTextCtrl* m_preview = nullptr;
    wxCheckBox* m_previewSelected = nullptr;
    wxTextCtrl* m_tableSummary = nullptr;
    wxCheckBox* m_collapse = nullptr;
    wxTextCtrl* m_status = nullptr;
    wxTextCtrl* m_sampleText = nullptr;
    wxPanel* m_commandPage = nullptr;
    wxComboBox* m_regionBoxes[4] = {};
    wxChoice* m_cellSelection = nullptr;
    wxChoice* m_borderMode = nullptr;
    wxTextCtrl* m_cellSummary = nullptr;
    wxComboBox* m_paragraphStyle = nullptr;
    wxTextCtrl* m_paragraphSummary = nullptr;

    static wxRichTextHelpInfo sm_helpInfo;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextTableTemplateEditor);
};
