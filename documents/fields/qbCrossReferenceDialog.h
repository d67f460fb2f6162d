#pragma once

// Inserts or edits a cross-reference field: the writer picks a reference type, a target of that type
// from the book's sections and a format, sees the value the field will show and an explanation.

#include <wx/dialog.h>
#include <wx/htmllbox.h>

#include <vector>

class tlProperties;
class wxCheckBox;
class wxHtmlWindow;
class wxListBox;
class qbCrossReferenceTargets;
class wxRichTextSequenceDefinitionList;
class wxTextCtrl;
class wxUICustomization;

// The Items list: one stored HTML string per row.
class qbCrossReferenceDialogListBox : public wxHtmlListBox
{
public:
    qbCrossReferenceDialogListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                  long style);

    void AddRow(const wxString& html);
    void ClearRows();
    size_t GetRowCount() const { return m_rows.size(); }
    const wxString& GetRow(size_t row) const { return m_rows[row]; }
    void DoThaw() override;

protected:
    wxString OnGetItem(size_t n) const override;

private:
    void UpdateCount();

    std::vector<wxString> m_rows;
};

class qbCrossReferenceDialog : public wxDialog
{
public:
    // The result of the Property View button: the caller edits the field with the generic editor.
    static const int ID_PROPERTY_VIEW;

    qbCrossReferenceDialog() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // Before LoadFromProperties; none is owned.
    void SetTargets(const qbCrossReferenceTargets* targets) { m_targets = targets; }
    void SetSequenceDefinitions(const wxRichTextSequenceDefinitionList* sequences) { m_sequences = sequences; }
    void SetFieldParagraph(int paragraph) { m_fieldParagraph = paragraph; }
    void SetCurrentDocumentId(int documentId) { m_currentDocumentId = documentId; }

    void LoadFromProperties(const tlProperties& properties);
    void SaveToProperties(tlProperties& properties) const;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    const wxString& GetReferenceType() const { return m_referenceType; }
    const wxString& GetCategory() const { return m_category; }
    const wxString& GetFormat() const { return m_format; }
    const wxString& GetLink() const { return m_link; }
    const wxString& GetValue() const { return m_value; }
    bool GetHyperlink() const { return m_hyperlink; }
    int GetSelectedItem() const { return m_selectedItem; }

    wxListBox* GetTypeList() const { return m_typeList; }
    wxListBox* GetFormatList() const { return m_formatList; }
    qbCrossReferenceDialogListBox* GetItemList() const { return m_itemList; }
    wxString GetDescriptionHtml() const { return m_descriptionHtml; }

    // The untranslated formats in list order.
    static wxArrayString GetFormatNames();
    // The sentences that explain a format, for the stored type.
    static wxString DescribeFormat(const wxString& format, const wxString& referenceType);

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }

    void PopulateReferenceTypes();
    void PopulateFormats();
    void PopulateItems();
    void UpdateValue();
    void UpdateDescription();

    // The question asked on OK for a heading that has no anchor; tests answer it themselves.
    virtual bool ConfirmHeadingWithoutAnchor();

private:
    void CreateControls();
    bool IsItemOfTypeRow(size_t item, int row) const;
    wxString ItemRowText(size_t item) const;

    void OnTypeSelected(wxCommandEvent& event);
    void OnFormatSelected(wxCommandEvent& event);
    void OnItemSelected(wxCommandEvent& event);
    void OnPropertyView(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    wxString m_referenceType;
    wxString m_category;
    wxString m_format;
    bool m_hyperlink = true;
    wxString m_link;
    wxString m_value;
    const qbCrossReferenceTargets* m_targets = nullptr;
    const wxRichTextSequenceDefinitionList* m_sequences = nullptr;
    int m_fieldParagraph = 0;
    int m_currentDocumentId = -1;
    int m_selectedItem = -1;
    std::vector<int> m_rowMap;
    wxArrayString m_typeNames;
    wxArrayString m_formatNames;
    bool m_initialising = false;
    wxString m_descriptionHtml;

    wxListBox* m_typeList = nullptr;
    wxListBox* m_formatList = nullptr;
    qbCrossReferenceDialogListBox* m_itemList = nullptr;
    wxTextCtrl* m_valueText = nullptr;
    wxHtmlWindow* m_description = nullptr;
    wxCheckBox* m_hyperlinkCheck = nullptr;

    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_CLASS(qbCrossReferenceDialog);
    wxDECLARE_EVENT_TABLE();
};

// The text a cross-reference to the targets item shows in the format (type and format in lower
// case), through the field code's own rendering; false, with an empty text, when nothing can be shown.
bool ComputeCrossReferenceValue(wxString& text, int fieldParagraph, int currentDocumentId,
                                const qbCrossReferenceTargets& targets, int item,
                                const wxRichTextSequenceDefinitionList* sequences, const wxString& referenceType,
                                const wxString& format);

class wxRichTextCtrl;

// The dialog over the book's anchors, for a field at the control's caret; OK stores the choice in the
// properties. The modal result.
int RunCrossReferenceDialog(wxRichTextCtrl* control, tlProperties& properties);
