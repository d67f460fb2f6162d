#pragma once

// The table properties dialog: the table's own box, header and footer rows, column widths, the
// selected block's borders, spacing, background and header cells, and the table's title, description
// and notes. The pages edit a working copy; OK writes what differs from the copy read at opening into a
// clone of the table, which replaces it as one undo step.

#include "richtextutils/tables/wxRichTextTablePropertiesData.h"

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/richtext/richtextuicustomization.h>

class wxNotebook;
class wxCheckBox;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;
class wxScrolledWindow;
class wxRichTextCtrl;
class wxRichTextColourSwatchCtrl;
class wxRichTextTableBorderPreviewCtrl;
class wxRichTextTablePropertiesDialog;

// Lets other code add pages of its own to the dialog.
class wxRichTextTablePropertiesPageFactory : public wxObject
{
public:
    virtual bool CreatePages(wxRichTextTablePropertiesDialog* dialog, wxNotebook* notebook) = 0;
    virtual bool InitPages(wxRichTextTablePropertiesDialog* dialog, wxRichTextTable* table,
                           const wxRichTextTableBlock& block) = 0;
    virtual bool ApplyToTable(wxRichTextTablePropertiesDialog* dialog, wxRichTextTable* table) = 0;
    virtual bool HasChanged(wxRichTextTablePropertiesDialog* dialog, wxRichTextTable* table) = 0;
};

class wxRichTextTablePropertiesDialog : public wxDialog
{
public:
    wxRichTextTablePropertiesDialog() = default;
    wxRichTextTablePropertiesDialog(wxWindow* parent, wxWindowID id = 11500,
                                    const wxString& caption = _("Table Properties"),
                                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL)
    {
        Create(parent, id, caption, position, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id = 11500, const wxString& caption = _("Table Properties"),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    virtual int GetHelpId() const { return sm_helpInfo.GetHelpId(); }
    virtual void SetHelpId(int id) { sm_helpInfo.SetHelpId(id); }
    virtual wxRichTextUICustomization* GetUICustomization() const { return sm_helpInfo.GetUICustomization(); }
    virtual void SetUICustomization(wxRichTextUICustomization* customization)
    {
        sm_helpInfo.SetUICustomization(customization);
    }
    virtual bool ShowHelp(wxWindow* window);
    virtual void CreateControls();
    virtual void OnHelp(wxCommandEvent& event);
    // Before Create: the pages read the working copy while they are built.
    virtual void SetTable(wxRichTextTable* table, const wxRichTextTableBlock& block);
    virtual bool HasChanged();
    virtual bool ApplyChanges(wxRichTextCtrl* control);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxWindow* FindPage(wxClassInfo* info) const;
    wxString DescribeScope(const wxString& subject) const;
    static wxRichTextTablePropertiesDialog* GetDialog(const wxWindow* page);
    static void SetPageFactory(wxRichTextTablePropertiesPageFactory* factory);
    static wxRichTextTablePropertiesPageFactory* GetPageFactory() { return sm_pageFactory; }

    wxRichTextTable* GetTable() const { return m_table; }
    wxRichTextTablePropertiesData& GetData() { return m_data; }
    wxRichTextTablePropertiesData& GetInitialData() { return m_initialData; }
    wxRichTextTableBlock GetBlock() const;
    wxNotebook* GetNotebook() const { return m_notebook; }

    wxNotebook* m_notebook = nullptr;
    wxPanel* m_tablePage = nullptr;
    wxPanel* m_columnsPage = nullptr;
    wxPanel* m_bordersPage = nullptr;
    wxPanel* m_spacingPage = nullptr;
    wxPanel* m_backgroundPage = nullptr;
    wxPanel* m_descriptionPage = nullptr;
    bool m_editable = true;
    bool m_creating = false;
    wxRichTextTable* m_table = nullptr;
    wxRichTextTablePropertiesData m_initialData;
    wxRichTextTablePropertiesData m_data;

    static wxRichTextHelpInfo sm_helpInfo;
    static int sm_lastPage;

private:
    static wxRichTextTablePropertiesPageFactory* sm_pageFactory;
    wxDECLARE_DYNAMIC_CLASS(wxRichTextTablePropertiesDialog);
};

// The block the dialog works on for the control's selection and caret: the selected cells of this
// table, or the caret's cell when its whole content is selected, otherwise the whole table.
wxRichTextTableBlock TablePropertiesBlock(wxRichTextCtrl* control, wxRichTextTable* table);
// Opens the dialog on the table shown in the control; true when a change was applied (one undo step
// named "Change Table Properties").
bool EditTableProperties(wxRichTextCtrl* control, wxRichTextTable* table, wxWindow* parent);

class wxRichTextTablePropertiesTablePage : public wxPanel
{
public:
    wxRichTextTablePropertiesTablePage(wxWindow* parent, wxWindowID id, long style);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxCheckBox* m_repeatHeaderCheck = nullptr;
    wxCheckBox* m_repeatFooterCheck = nullptr;
    wxCheckBox* m_cellHeaderCheck = nullptr;
    wxStaticText* m_aboutText = nullptr;
    wxStaticText* m_cellHeaderScopeText = nullptr;
    int m_headerRowCount = 0;
    int m_footerRowCount = 0;

private:
    void OnSetBox(wxCommandEvent& event);
    void OnClearBox(wxCommandEvent& event);
    wxDECLARE_CLASS(wxRichTextTablePropertiesTablePage);
};

class wxRichTextTablePropertiesColumnsPage : public wxPanel
{
public:
    wxRichTextTablePropertiesColumnsPage(wxWindow* parent, wxWindowID id, long style);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void ClearColumnWidths();

    wxScrolledWindow* m_columnsWindow = nullptr;
    wxWindow* m_clearColumnWidthsButton = nullptr;
    wxCheckBox* m_tableWidthCheck = nullptr;
    wxTextCtrl* m_tableWidthText = nullptr;
    wxComboBox* m_tableWidthUnits = nullptr;

private:
    wxDECLARE_CLASS(wxRichTextTablePropertiesColumnsPage);
};

class wxRichTextTablePropertiesBordersPage : public wxPanel
{
public:
    wxRichTextTablePropertiesBordersPage(wxWindow* parent, wxWindowID id, long style);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // The current line properties from the style, width and colour controls, and back.
    void ReadCurrentLine();
    void ShowCurrentLine();
    // The three preset arrangements: 0 none, 1 outer lines only, 2 every line.
    void ApplyPreset(int preset);

    wxRichTextTableBorderPreviewCtrl* m_preview = nullptr;
    wxComboBox* m_styleCtrl = nullptr;
    wxTextCtrl* m_widthCtrl = nullptr;
    wxComboBox* m_unitsCtrl = nullptr;
    wxRichTextColourSwatchCtrl* m_colourCtrl = nullptr;
    wxCheckBox* m_collapseCheck = nullptr;
    wxTextAttrBorder m_currentLine;
    bool m_updating = false;

private:
    wxDECLARE_CLASS(wxRichTextTablePropertiesBordersPage);
};

class wxRichTextTablePropertiesSpacingPage : public wxPanel
{
public:
    wxRichTextTablePropertiesSpacingPage(wxWindow* parent, wxWindowID id, long style);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Left, right, top, bottom, as the page shows them.
    wxTextCtrl* m_valueCtrls[4] = {};
    wxComboBox* m_unitsCtrls[4] = {};

private:
    wxDECLARE_CLASS(wxRichTextTablePropertiesSpacingPage);
};

class wxRichTextTablePropertiesBackgroundPage : public wxPanel
{
public:
    wxRichTextTablePropertiesBackgroundPage(wxWindow* parent, wxWindowID id, long style);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxRichTextColourSwatchCtrl* m_colourCtrl = nullptr;
    wxCheckBox* m_clearCheck = nullptr;

private:
    wxDECLARE_CLASS(wxRichTextTablePropertiesBackgroundPage);
};

class wxRichTextTablePropertiesDescriptionPage : public wxPanel
{
public:
    wxRichTextTablePropertiesDescriptionPage(wxWindow* parent, wxWindowID id, long style);

private:
    wxDECLARE_CLASS(wxRichTextTablePropertiesDescriptionPage);
};
