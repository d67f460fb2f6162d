#pragma once

// The automatic-style namer of the HTML writer: a generated style name is refused when its CSS class
// would be that of an existing style, so that two styles never share one class.

#include "richtextutils/wxAutomaticStylesHelper.h"

class wxRichTextHTMLAdvHandler;

class wxAutomaticStylesHelperHTML : public wxAutomaticStylesHelper
{
public:
    // The handler may be null: the helper then behaves as its base.
    wxAutomaticStylesHelperHTML(wxRichTextHTMLAdvHandler* handler, wxRichTextParagraphLayoutBox* container);

    bool HasParagraphStyle(wxRichTextStyleSheet* sheet, const wxString& name) override;
    bool HasCharacterStyle(wxRichTextStyleSheet* sheet, const wxString& name) override;
    bool HasBoxStyle(wxRichTextStyleSheet* sheet, const wxString& name) override;

private:
    wxRichTextHTMLAdvHandler* m_handler;
};

// Class-name options shared by every file of one book: 0x1 abbreviates class names ("P1", "C1"), 0x2
// records the names handed out. A non-zero value starts the table and the counters afresh when none
// exists; ReleaseCSSClassNames ends them.
void SetCSSClassNameOptions(int options);
int GetCSSClassNameOptions();
void ReleaseCSSClassNames();
