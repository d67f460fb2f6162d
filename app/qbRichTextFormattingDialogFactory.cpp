#include "app/qbRichTextFormattingDialogFactory.h"

#include "documents/qbStylePropertiesPanel.h"
#include "richtextutils/wxRichTextDropCapsPage.h"
#include "richtextutils/wxRichTextFormattingDialogEx.h"
#include "tools/qbObjectRegionPropertiesPanel.h"
#include "ui/WindowRoutines.h"

#include <wx/intl.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>

#include <algorithm>

wxIMPLEMENT_CLASS(qbRichTextFormattingDialogFactory, wxRichTextEnhancedFormattingDialogFactory);

namespace {

// Every page of the dialog in its order: style editor, media, picture, drawing, box, object, font,
// indents and spacing, bullets, tabs, list style, size, margins, borders, background, drop caps,
// region, object advanced, style advanced, notes.
const int kStylePropertiesPageId = 0x8000;
const int kRegionPageId = 0x2000;

const int kPageOrder[] = {0x1,   0x20000, 0x400, 0x40000, 0x800, 0x10000, 0x2,     0x10,   0x8,    0x4,
                          0x20,  0x80,    0x40,  0x100,   0x200, 0x100000, 0x2000, 0x4000, 0x8000, 0x80000};

// The program's own pages that exist so far besides the picture page. A page that is missing is left
// out of the order, so that a dialog asking for it still opens with the pages there are.
bool CanMakePage(int page)
{
    return page <= 0x200 || page == wxRichTextEnhancedFormattingDialogFactory::PicturePageId ||
           page == wxRichTextEnhancedFormattingDialogFactory::ObjectPropertiesPageId ||
           page == wxRichTextEnhancedFormattingDialogFactory::TagPropertiesPageId ||
           page == wxRichTextEnhancedFormattingDialogFactory::DrawingPageId ||
           page == wxRichTextEnhancedFormattingDialogFactory::NotesPageId || page == kStylePropertiesPageId ||
           page == kRegionPageId || page == wxRICHTEXT_FORMAT_DROP_CAPS ||
           page == wxRichTextEnhancedFormattingDialogFactory::BoxPageId ||
           page == wxRichTextEnhancedFormattingDialogFactory::MediaPageId;
}

// The toolkit's pages give some number fields and arrow buttons a fixed size below what the
// native control needs (the font page's size arrows are 20 pixels high), and the native toolkit warns
// at every measure: each gets at least its own size.
void GiveNumberControlsTheirSize(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (wxDynamicCast(child, wxSpinCtrl) || wxDynamicCast(child, wxSpinCtrlDouble) ||
            wxDynamicCast(child, wxSpinButton)) {
            const wxSize wanted = child->GetBestSize();
            const wxSize given = child->GetMinSize();
            child->SetMinSize(wxSize(std::max(given.x, wanted.x), std::max(given.y, wanted.y)));
            // The page is shown at the sizes it has now, before its sizer runs again.
            const wxSize now = child->GetSize();
            child->SetSize(wxSize(std::max(now.x, wanted.x), std::max(now.y, wanted.y)));
            continue;
        }
        GiveNumberControlsTheirSize(child);
    }
}

} // namespace

qbRichTextFormattingDialogFactory::qbRichTextFormattingDialogFactory()
{
    for (int page : kPageOrder)
        if (CanMakePage(page))
            m_pageIds.Add(page);
}

wxPanel* qbRichTextFormattingDialogFactory::CreatePage(int page, wxString& title,
                                                       wxRichTextFormattingDialog* dialog)
{
    wxPanel* made = MakePage(page, title, dialog);
    if (made)
        ApplyBoldGuiFont(made, true);
    return made;
}

wxPanel* qbRichTextFormattingDialogFactory::MakePage(int page, wxString& title, wxRichTextFormattingDialog* dialog)
{
    if (page == PicturePageId || page == ObjectPropertiesPageId || page == TagPropertiesPageId ||
        page == DrawingPageId || page == NotesPageId || page == BoxPageId || page == MediaPageId)
        return wxRichTextEnhancedFormattingDialogFactory::CreatePage(page, title, dialog);
    if (page == kStylePropertiesPageId) {
        title = _("Advanced");
        return new qbStylePropertiesPanel(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition, wxSize(267, 185),
                                          wxTAB_TRAVERSAL);
    }
    if (page == wxRICHTEXT_FORMAT_DROP_CAPS) {
        title = _("Drop Caps");
        auto* dropCaps = new wxRichTextDropCapsPage(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition,
                                                    wxSize(267, 277), wxTAB_TRAVERSAL);
        GiveNumberControlsTheirSize(dropCaps);
        return dropCaps;
    }
    if (page == kRegionPageId) {
        title = _("Region");
        auto* region = new qbObjectRegionPropertiesPanel(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition,
                                                         wxDefaultSize, wxTAB_TRAVERSAL);
        GiveNumberControlsTheirSize(region);
        return region;
    }
    wxPanel* made = wxRichTextFormattingDialogFactory::CreatePage(page, title, dialog);
    if (made)
        GiveNumberControlsTheirSize(made);
    return made;
}

int qbRichTextFormattingDialogFactory::GetPageId(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_pageIds.GetCount()))
        return -1;
    return m_pageIds[static_cast<size_t>(i)];
}

int qbRichTextFormattingDialogFactory::GetPageIdCount() const
{
    return static_cast<int>(m_pageIds.GetCount());
}
