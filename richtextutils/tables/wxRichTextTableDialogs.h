#pragma once

// The editor's small table dialogs: inserting a table, inserting rows or columns, and one row height or
// column width.

#include "richtextutils/tables/wxRichTextTableTemplate.h"

#include <wx/dialog.h>
#include <wx/richtext/richtextbuffer.h>

class wxComboBox;
class wxRichTextStyleSheet;

class wxRichTextInsertTableDialogData : public wxObject
{
public:
    wxString m_name;
    int m_rows = 2;
    int m_columns = 2;
    wxRichTextTableTemplate m_template;
    wxRichTextTableTemplateOptions m_options;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    wxString m_data;
    wxString m_separator = wxS(",");
    bool m_newlinesSeparateRows = false;
    bool m_border = true;

    // The texts of the data as rows of at most the data's column count: the pieces between separators
    // ("Tab" a tab character, "Line" a line break) run on from row to row; when line breaks separate
    // rows, each line starts a new row, its pieces padded to whole rows (an empty line an empty row).
    std::vector<std::vector<wxString>> SplitData() const;
};

// Fills a table made with the data's rows and columns (more rows where the data needs them) and
// answers it, unattached: the caller applies the template and inserts it. Every cell gets 2 mm of
// padding and the text colour given (when valid); without a template, a grid of 1-point lines when
// the data asks for a border.
wxRichTextTable* MakeInsertedTable(const wxRichTextInsertTableDialogData& data, wxRichTextObject* parent,
                                   const wxColour& textColour = wxNullColour);

// Why a table of the data's size cannot be inserted (a translated message), or empty when it can: the
// rows the data needs times its columns may not pass the most cells a section can still be edited
// with.
wxString InsertTableRefusal(const wxRichTextInsertTableDialogData& data);

class wxRichTextInsertTableDialog : public wxDialog
{
public:
    wxRichTextInsertTableDialog() = default;
    bool Create(wxWindow* parent, wxWindowID id = 10020, const wxString& caption = _("Insert Table"),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    wxRichTextInsertTableDialogData& GetData() { return m_data; }
    void SetTemplateManager(wxRichTextTableTemplateManager* manager) { m_templateManager = manager; }
    void RefreshTemplateList();
    bool TransferDataFromWindow() override;
    // Also refuses, with a message, a table too large to insert.
    bool Validate() override;

private:
    void CreateControls();
    void OnTemplateSelected(wxCommandEvent& event);
    void OnGallery(wxCommandEvent& event);

    wxRichTextInsertTableDialogData m_data;
    wxRichTextTableTemplateManager* m_templateManager = nullptr;
    wxComboBox* m_templateList = nullptr;
    wxWindow* m_galleryButton = nullptr;
    bool m_custom = false;
    bool m_updating = false;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextInsertTableDialog);
};

class wxSpinCtrl;
class wxStaticText;
class wxRadioButton;
class wxTextCtrl;

class wxRichTextInsertRowColDialog : public wxDialog
{
public:
    wxRichTextInsertRowColDialog() = default;
    wxRichTextInsertRowColDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                                 const wxString& caption = wxString(),
                                 const wxPoint& position = wxDefaultPosition,
                                 const wxSize& size = wxSize(400, 300),
                                 long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL)
    {
        Create(parent, id, caption, position, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = wxString(),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    // 0 rows or columns, 1 rows, 2 columns.
    int m_mode = 0;
    int m_count = 1;
    bool m_before = true;

    wxStaticText* m_countLabel = nullptr;
    wxSpinCtrl* m_countCtrl = nullptr;
    wxRadioButton* m_beforeCtrl = nullptr;
    wxRadioButton* m_afterCtrl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextInsertRowColDialog);
};

class wxRichTextDimensionDialog : public wxDialog
{
public:
    wxRichTextDimensionDialog();
    wxRichTextDimensionDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                              const wxString& caption = wxString(),
                              const wxPoint& position = wxDefaultPosition,
                              const wxSize& size = wxSize(267, 185),
                              long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = wxString(),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxString m_label;
    wxTextAttrDimension m_dimension;

    wxStaticText* m_labelCtrl = nullptr;
    wxTextCtrl* m_valueCtrl = nullptr;
    wxComboBox* m_unitsCtrl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextDimensionDialog);
};
