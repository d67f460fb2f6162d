#pragma once

// The "Notes" page of the object formatting dialogs (pictures, media, drawings): the writer's own free
// text about an object, kept in its "Notes" property. The page never touches the object: the notes
// record below moves the text between the object and the page.

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextdialogpage.h>
#include <wx/richtext/richtextuicustomization.h>

class wxRichTextFormattingDialog;
class wxRichTextObject;
class wxRichTextProperties;
class wxTextCtrl;

class wxRichTextNotesPage : public wxRichTextDialogPage
{
public:
    wxRichTextNotesPage() = default;
    wxRichTextNotesPage(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    const wxString& GetNotes() const { return m_notes; }
    void SetNotes(const wxString& notes) { m_notes = notes; }
    wxTextCtrl* GetNotesCtrl() const { return m_notesCtrl; }

    DECLARE_HELP_PROVISION()

private:
    wxTextCtrl* m_notesCtrl = nullptr;
    // Bound to the text box through its validator.
    wxString m_notes;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextNotesPage);
};

// The notes of one object on their way between the object and a dialog's notes page.
struct wxRichTextObjectNotes
{
    explicit wxRichTextObjectNotes(wxRichTextFormattingDialog* dialog = nullptr) : m_dialog(dialog) {}

    void LoadFromObject(const wxRichTextObject* object);
    void LoadFromProperties(const wxRichTextProperties& properties);
    // Empty notes remove an existing "Notes" property rather than leave an empty one behind.
    void SaveToObject(wxRichTextObject* object) const;
    void SaveToProperties(wxRichTextProperties& properties) const;
    // Exact text: letter case and trailing blanks count.
    bool DiffersFromObject(const wxRichTextObject* object) const;
    bool DiffersFromProperties(const wxRichTextProperties& properties) const;

    // Both do nothing when the dialog has no notes page.
    void TransferToPage() const;
    void TransferFromPage();
    wxRichTextNotesPage* GetNotesPage() const;

    // Not owned; may be none.
    wxRichTextFormattingDialog* m_dialog = nullptr;
    wxString m_notes;
};
