#pragma once

// The formatting dialog's "Advanced" page for a named style: what the toolkit's style pages leave
// out. The style's description, a custom CSS rule that XHTML-based books use instead of the
// generated one, the style's further HTML properties and, for character styles, the colours the
// editor highlights its text with.
//
// The page writes the description (with the CSS after "|") into the dialog's definition itself;
// the HTML properties and highlight colours go into the style's property list through the caller,
// after the dialog has closed (`WriteHighlightProperties`).

#include "documents/qbStylePropertiesData.h"
#include "richtextutils/wxRichTextHTMLPropertyData.h"

#include <wx/colour.h>
#include <wx/richtext/richtextdialogpage.h>
#include <wx/richtext/richtextuicustomization.h>

class wxCheckBox;
class wxColourPickerCtrl;
class wxNotebook;
class wxPanel;
class wxPropertyEditorCtrl;
class wxPropertyEditorCtrlEvent;
class wxRichTextProperties;
class wxRichTextStyleSheet;
class wxTextCtrl;

class qbStylePropertiesPanel : public wxRichTextDialogPage
{
public:
    enum
    {
        ID_DESCRIPTION = 27101,
        ID_NOTEBOOK = 27102,
        ID_PROPERTY_EDITOR = 27103,
        ID_PROPERTY_HELP = 27104,
        ID_USE_CUSTOM_CSS = 27105,
        ID_CUSTOM_CSS = 27106,
        ID_USE_TEXT_HIGHLIGHT = 27107,
        ID_TEXT_HIGHLIGHT = 27108,
        ID_USE_BACKGROUND_HIGHLIGHT = 27109,
        ID_BACKGROUND_HIGHLIGHT = 27110
    };

    qbStylePropertiesPanel() = default;
    qbStylePropertiesPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Sets "Text highlight colour" and "Background highlight colour" (an HTML colour, or empty when
    // switched off) when the page edits a character style; false, writing nothing, otherwise.
    bool WriteHighlightProperties(wxRichTextProperties& properties) const;

    void SetStyleSheet(wxRichTextStyleSheet* sheet) { m_styleSheet = sheet; }
    wxRichTextStyleSheet* GetStyleSheet() const { return m_styleSheet; }
    qbStylePropertiesData& GetStylePropertiesData() { return m_stylePropertiesData; }
    wxRichTextHTMLPropertyData& GetHTMLPropertyData() { return m_htmlPropertyData; }

    bool HasHighlightingPage() const { return m_highlightingPage != nullptr; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxPropertyEditorCtrl* GetPropertyEditor() const { return m_propertyEditor; }
    wxTextCtrl* GetPropertyHelp() const { return m_propertyHelp; }

    DECLARE_HELP_PROVISION()

private:
    void CreateControls();
    void LayOutNotebookPages();
    void OnPropertySelected(wxPropertyEditorCtrlEvent& event);

    wxTextCtrl* m_descriptionCtrl = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxPropertyEditorCtrl* m_propertyEditor = nullptr;
    wxTextCtrl* m_propertyHelp = nullptr;
    wxCheckBox* m_useCustomCssCtrl = nullptr;
    wxTextCtrl* m_customCssCtrl = nullptr;
    wxPanel* m_highlightingPage = nullptr;
    wxCheckBox* m_useTextHighlightCtrl = nullptr;
    wxColourPickerCtrl* m_textHighlightCtrl = nullptr;
    wxCheckBox* m_useBackgroundHighlightCtrl = nullptr;
    wxColourPickerCtrl* m_backgroundHighlightCtrl = nullptr;

    qbStylePropertiesData m_stylePropertiesData;
    wxRichTextHTMLPropertyData m_htmlPropertyData;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    wxColour m_textHighlightColour;
    wxColour m_backgroundHighlightColour;
    bool m_useTextHighlight = false;
    bool m_useBackgroundHighlight = false;

    wxDECLARE_DYNAMIC_CLASS(qbStylePropertiesPanel);
};
