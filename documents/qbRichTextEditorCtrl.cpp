#include "documents/qbRichTextEditorCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextEditorCtrl, tsRichTextEditorCtrl);

qbRichTextEditorCtrl::qbRichTextEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
    : tsRichTextEditorCtrl(parent, id, pos, size, style)
{
}

namespace {

struct TextItem
{
    int id;
    const char* label;
    const char* help;
    bool check;
};

// A zero id is a separator.
const TextItem kTextItems[] = {
    {7049, wxTRANSLATE("&Default Style"), wxTRANSLATE("Resets text formatting"), false},
    {0, nullptr, nullptr, false},
    {7012, wxTRANSLATE("&Bold"), wxTRANSLATE("Applies bold"), true},
    {7013, wxTRANSLATE("&Italic"), wxTRANSLATE("Applies italic"), true},
    {7014, wxTRANSLATE("&Underline"), wxTRANSLATE("Applies underlining"), true},
    {0, nullptr, nullptr, false},
    {7046, wxTRANSLATE("&Superscript"), wxTRANSLATE("Applies superscript"), true},
    {7047, wxTRANSLATE("S&ubscript"), wxTRANSLATE("Applies subscript"), true},
    {0, nullptr, nullptr, false},
    {7063, wxTRANSLATE("C&apitals"), wxTRANSLATE("Applies capitals"), true},
    {7064, wxTRANSLATE("S&mall Capitals"), wxTRANSLATE("Applies small capitals"), true},
    {7048, wxTRANSLATE("Strike&through"), wxTRANSLATE("Applies strikethrough"), true},
    {0, nullptr, nullptr, false},
    {7007, wxTRANSLATE("&Colour"), wxTRANSLATE("Applies text colour"), false},
};

const int kSubmenuId = 5105;

} // namespace

void qbRichTextEditorCtrl::CustomizeContextMenu(wxMenu* menu)
{
    if (!menu)
        return;
    if (menu->GetMenuItemCount() >= 10) {
        menu->Insert(10, 7050, _("Clear &Direct Formatting"),
                     _("Clears paragraph and character direct formatting"));
        menu->InsertSeparator(11);
    }
    auto* font = new wxMenu;
    font->Append(7055, _("&Larger"));
    font->Append(7054, _("&Smaller"));
    font->Append(7057, _("&More..."));
    menu->AppendSeparator();
    menu->AppendSubMenu(font, _("O&verall Font"));
    menu->AppendSeparator();
    menu->Append(7058, _("Window &Appearance..."));

    size_t position = 0;
    if (menu->FindChildItem(ID_EDIT_STYLES, &position)) {
        auto* text = new wxMenu;
        for (const TextItem& item : kTextItems) {
            if (item.id == 0)
                text->AppendSeparator();
            else
                text->Append(item.id, wxGetTranslation(item.label), wxGetTranslation(item.help),
                             item.check ? wxITEM_CHECK : wxITEM_NORMAL);
        }
        menu->Insert(position + 1, kSubmenuId, _("&Text"), text);
    }
}
