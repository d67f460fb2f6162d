/*
 * Declares a dialog that takes its messages, source and library through setters and hands its
 * results back through plain getters. The messages are held as private copies, and
 * GetCheckedIndices() refers to them by position, so its numbers go with GetMessage() and not with
 * the vector passed to SetMessages(). The source and the library stay with the caller, while the
 * customization and the help id are static and so shared by all instances.
 */
#pragma once

// Gathers, for many custom-checking matches of a compilation at once, which of them become
// exceptions, the library that receives them and the two options they carry. The caller turns the
// checked matches into exceptions after OK.

#include "project/ebEpubError.h"

#include <wx/dialog.h>

#include <memory>
#include <vector>

class wxCheckBox;
class wxHtmlCheckListBox;
class wxComboBox;
class wxUICustomization;
class wxRichTextAdvancedFindPresetCollectionSource;
class wxRichTextAdvancedFindPresetLibrary;

class wxRichTextAdvancedFindBulkExceptionDialog : public wxDialog
{
public:
    enum
    {
        ID_BULK_EXCEPTION_DIALOG = 10000,
        ID_BULK_EXCEPTION_MATCHES = 10001,
        ID_BULK_EXCEPTION_CHECK_ALL = 10002,
        ID_BULK_EXCEPTION_CLEAR_ALL = 10003,
        ID_BULK_EXCEPTION_MATCH_CASE = 10004,
        ID_BULK_EXCEPTION_LIBRARY = 10005,
        ID_BULK_EXCEPTION_WHOLE_PARAGRAPH = 10006
    };

    // Leaves the window uncreated: after this constructor Create() has to be called before the
    // dialog is used as a window. The dynamic class macro below needs a constructor without
    // arguments.
    wxRichTextAdvancedFindBulkExceptionDialog() = default;
    wxRichTextAdvancedFindBulkExceptionDialog(wxWindow* parent, wxWindowID id = ID_BULK_EXCEPTION_DIALOG,
                                              const wxString& caption = _("Add Exceptions"),
                                              const wxPoint& pos = wxDefaultPosition,
                                              const wxSize& size = wxSize(267, 185),
                                              long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU |
                                                           wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_BULK_EXCEPTION_DIALOG,
                const wxString& caption = _("Add Exceptions"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Keeps copies of the custom-checking matches only (by their severity or their source), in order.
    void SetMessages(const std::vector<const ebEpubError*>& messages);
    size_t GetMessageCount() const { return m_messages.size(); }
    // The index is not checked and must be below GetMessageCount(). The reference leads into the
    // dialog's own copy, so it must not outlive the dialog or that message.
    const ebEpubError& GetMessage(size_t index) const { return *m_messages[index]; }
    // Positions among the kept messages, increasing.
    std::vector<size_t> GetCheckedIndices() const;

    // Not owned.
    void SetSource(wxRichTextAdvancedFindPresetCollectionSource* source) { m_source = source; }
    // Kept as a plain pointer, so the library has to live as long as the dialog may use it.
    void SetLibrary(wxRichTextAdvancedFindPresetLibrary* library) { m_library = library; }
    wxRichTextAdvancedFindPresetLibrary* GetLibrary() const { return m_library; }
    // This and GetWholeParagraph() return the stored members, not the state of the check boxes, so
    // a click shows here only once it has been copied over.
    bool GetMatchCase() const { return m_matchCase; }
    bool GetWholeParagraph() const { return m_wholeParagraph; }

    wxHtmlCheckListBox* GetMatchList() const { return m_matchList; }

    static bool ShowToolTips();
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int helpId) { sm_helpId = helpId; }

private:
    void CreateControls();
    void CheckEvery(bool check);
    void OnLibrary(wxCommandEvent& event);
    void OnCheckAll(wxCommandEvent& event) { CheckEvery(true); }
    void OnClearAll(wxCommandEvent& event) { CheckEvery(false); }
    void OnHelp(wxCommandEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);

    // Each message sits in its own heap block, so a reference from GetMessage() does not move when
    // the vector grows.
    std::vector<std::unique_ptr<ebEpubError>> m_messages;
    wxRichTextAdvancedFindPresetCollectionSource* m_source = nullptr;
    wxRichTextAdvancedFindPresetLibrary* m_library = nullptr;
    bool m_updating = false;
    bool m_matchCase = false;
    bool m_wholeParagraph = false;

    // Null until the controls exist. In wxWidgets a parent window destroys its children, so child
    // controls are not deleted through such pointers.
    wxComboBox* m_libraryCtrl = nullptr;
    wxHtmlCheckListBox* m_matchList = nullptr;
    wxCheckBox* m_matchCaseCtrl = nullptr;
    wxCheckBox* m_wholeParagraphCtrl = nullptr;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAdvancedFindBulkExceptionDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextAdvancedFindBulkExceptionDialog);
};
