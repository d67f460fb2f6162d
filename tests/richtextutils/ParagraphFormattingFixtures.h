#pragma once

// Format > Paragraph and Format > Character run in an editor container: the program's pages of the
// paragraph dialog made by a test factory, and the command sent with a step that acts in the open dialog.

#include "ObjectPageFixtures.h"
#include "support/ModalDriver.h"

#include "richtextutils/wxRichTextDropCapsPage.h"
#include "richtextutils/wxRichTextFormattingDialogEx.h"

#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>
#include <wx/window.h>

#include <functional>

namespace quobe::test {

// The object pages and the drop capitals page, as the program's factory makes them.
class ParagraphPagesFactory : public ObjectPagesFactory
{
public:
    wxPanel* CreatePage(int page, wxString& title, wxRichTextFormattingDialog* dialog) override
    {
        if (page != wxRICHTEXT_FORMAT_DROP_CAPS)
            return ObjectPagesFactory::CreatePage(page, title, dialog);
        title = "Drop Caps";
        return new wxRichTextDropCapsPage(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition, wxSize(267, 277),
                                          wxTAB_TRAVERSAL);
    }
    int GetPageId(int i) const override
    {
        return i == ObjectPagesFactory::GetPageIdCount() ? wxRICHTEXT_FORMAT_DROP_CAPS
                                                         : ObjectPagesFactory::GetPageId(i);
    }
    int GetPageIdCount() const override { return ObjectPagesFactory::GetPageIdCount() + 1; }
};

// What a test does in the open dialog; the answer is the button that ends it.
using ParagraphDialogAnswer = std::function<int(wxRichTextFormattingDialogEx&)>;

// Sends a formatting dialog's command to the container; true when the dialog opened. OK takes the
// pages' values as the button would.
inline bool RunFormattingDialog(wxWindow* container, int command, const ParagraphDialogAnswer& answer)
{
    bool seen = false;
    ModalDriver driver({[&] {
        auto* dialog = FindModalDialog<wxRichTextFormattingDialogEx>();
        if (!dialog)
            return false;
        seen = true;
        const int button = answer(*dialog);
        if (button == wxID_OK)
            dialog->TransferDataFromWindow();
        dialog->EndModal(button);
        return true;
    }});
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(container);
    container->GetEventHandler()->ProcessEvent(event);
    return seen;
}

inline bool FormatParagraph(wxWindow* container, const ParagraphDialogAnswer& answer)
{
    return RunFormattingDialog(container, 7010, answer);
}

inline bool FormatCharacters(wxWindow* container, const ParagraphDialogAnswer& answer)
{
    return RunFormattingDialog(container, 7008, answer);
}

// The buffer as the XML handler writes it, to compare a text before and after byte for byte.
inline wxString BufferXml(wxRichTextBuffer& buffer)
{
    wxString xml;
    wxRichTextXMLHandler handler;
    wxStringOutputStream stream(&xml);
    handler.SaveFile(&buffer, stream);
    return xml;
}

} // namespace quobe::test
