#pragma once

// The program's formatting dialog: the toolkit's, carrying beside the ordinary attributes the
// paragraph formatting of our own (drop capitals) that lives in property lists, a read-only flag its
// pages consult, and the editing of a single object as one undoable replacement of that object.

#include "richtextutils/RichTextAttributeRecord.h"

#include <wx/richtext/richtextformatdlg.h>

// The program's own page of drop capitals, beside the toolkit's page flags.
#define wxRICHTEXT_FORMAT_DROP_CAPS 0x100000

class wxRichTextFormattingDialogEx : public wxRichTextFormattingDialog
{
public:
    wxRichTextFormattingDialogEx() { InitEx(); }
    wxRichTextFormattingDialogEx(long flags, wxWindow* parent, const wxString& title = _("Formatting"),
                                 wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                                 const wxSize& size = wxDefaultSize,
                                 long style = wxDEFAULT_DIALOG_STYLE)
    {
        InitEx();
        Create(flags, parent, title, id, pos, size, style);
    }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // The advanced attributes the range's paragraphs share; the ordinary ones are the caller's to set.
    bool GetStyle(wxRichTextCtrl* ctrl, const wxRichTextRange& range) override;
    bool SetStyleDefinition(const wxRichTextStyleDefinition& styleDef, wxRichTextStyleSheet* sheet,
                            bool update = true) override;
    // The object being edited: unchanged advanced attributes go through the control's own styling;
    // otherwise the object is replaced by a changed copy as one "Change Object Properties" step.
    bool ApplyStyle(wxRichTextCtrl* ctrl, int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO) override;
    // Direct formatting of the range becomes named automatic styles.
    bool ApplyStyle(wxRichTextCtrl* ctrl, const wxRichTextRange& range,
                    int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE) override;

    using wxRichTextFormattingDialog::SetStyle;
    virtual bool SetStyle(const wxRichTextAttr& style, const RichTextAttributeRecord& advanced, bool update = true);
    virtual bool SetAdvancedAttributes(const RichTextAttributeRecord& advanced, bool update = true);
    RichTextAttributeRecord& GetAdvancedAttributes() { return m_advancedAttributes; }
    const RichTextAttributeRecord& GetAdvancedAttributes() const { return m_advancedAttributes; }

    bool GetReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The nearest such dialog above the window (its parent first), for pages however deep they sit.
    static wxRichTextFormattingDialogEx* GetDialog(wxWindow* window);
    static RichTextAttributeRecord* GetDialogAdvancedAttributes(wxWindow* window);

private:
    void InitEx();

    RichTextAttributeRecord m_advancedAttributes;
    bool m_readOnly = false;

    wxDECLARE_CLASS(wxRichTextFormattingDialogEx);
};
