#pragma once

// The project properties page about the document that was current when the dialog opened: its own
// properties dialog, and its content saved to or loaded from a file of rich-text XML. Unlike the
// other pages it acts on the live document at once; loading is one undo step of the document's
// editor, so Cancel of the properties dialog leaves it, and Undo in the editor takes it back.

#include <wx/panel.h>

class tsDocument;
class tsRichTextEditorCtrl;
class wxButton;
class wxStaticText;

class qbProjectPropertiesDocumentPage : public wxPanel
{
public:
    enum
    {
        ID_EDIT_DOCUMENT_PROPERTIES = 26892,
        ID_LOAD_XML = 26893,
        ID_SAVE_XML = 26894
    };

    qbProjectPropertiesDocumentPage() = default;
    qbProjectPropertiesDocumentPage(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL)
    {
        Create(parent, id, pos, size, style);
    }

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    void SetDocumentName(const wxString& name);
    wxString GetDocumentName() const;

    // Whether the document has a page here: it has a properties dialog of its own.
    static bool IsShownFor(tsDocument* document);
    // The editor of the current document when it is a rich-text document shown in its view.
    static tsRichTextEditorCtrl* GetCurrentEditor();

    // The file steps without their file dialogs: true when done; otherwise false with the message
    // shown, nothing changed.
    bool LoadXmlFrom(const wxString& path);
    bool SaveXmlTo(const wxString& path);

    static bool ShowToolTips();

private:
    void OnEditDocumentProperties(wxCommandEvent& event);
    void OnLoadXml(wxCommandEvent& event);
    void OnSaveXml(wxCommandEvent& event);
    void OnUpdateEditDocumentProperties(wxUpdateUIEvent& event);
    void OnUpdateLoadXml(wxUpdateUIEvent& event);
    void OnUpdateSaveXml(wxUpdateUIEvent& event);
    void ShowRefusal(const wxString& message);

    wxStaticText* m_nameCtrl = nullptr;
    wxButton* m_editButton = nullptr;
    wxButton* m_loadButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbProjectPropertiesDocumentPage);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(qbProjectPropertiesDocumentPage);
};
