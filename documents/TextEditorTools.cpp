/*
 * Fills a toolbar registry with a text editor's tools, from two static tables placed around the
 * container window's default format bar tools. The leading table goes in first, then the defaults,
 * and the second table follows the numbered-list tool, which is one of the defaults, so the steps
 * must keep this order. One flag decides whether the rows meant for books are taken.
 */
#include "documents/TextEditorTools.h"

#include "foundation/ArtBitmapSet.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "ui/wxCustomisableToolBar.h"

#include <wx/intl.h>

namespace {

// One row of the tables. Separators are rows too, and for them only bookOnly counts, since
// AddTools reads neither their label nor their shown flag.
struct EditorTool
{
    int id; // 0 for a separator
    // Marked for the translation catalogue but stored untranslated; the translation is looked up
    // when the tools are added, by which time the program's language can be known.
    const char* label;
    const char* art;
    bool shown;
    // Set on some separators as well, so that no empty groups remain: without book tools, Insert
    // URL, Insert page break, Insert rule and Reset text formatting close up into one group.
    bool bookOnly;
};

// Before the standard tools.
const EditorTool LeadingTools[] = {
    {7056, wxTRANSLATE("Overall text appearance"), "wxART_RICHTEXT_EDITING_FONT", true, false},
    {7052, wxTRANSLATE("Favourites"), "wxART_RICHTEXT_FAVOURITES", true, false},
    {5035, wxTRANSLATE("Find"), "wxART_RICHTEXT_SEARCH", false, false},
    {4815, wxTRANSLATE("Check spelling"), "wxART_RICHTEXT_CHECK_SPELLING", false, false},
    {0, nullptr, nullptr, true, false},
};

// After the numbered-list tool, the last of the standard ones.
const EditorTool InsertedTools[] = {
    {7018, wxTRANSLATE("Insert symbol"), "wxART_RICHTEXT_INSERT_SYMBOL", false, false},
    {7020, wxTRANSLATE("Insert picture"), "wxART_RICHTEXT_INSERT_PICTURE", true, false},
    {4692, wxTRANSLATE("Insert drawing"), "wxART_RICHTEXT_INSERT_DRAWING", false, false},
    {0, nullptr, nullptr, true, false},
    {7021, wxTRANSLATE("Insert URL"), "wxART_RICHTEXT_INSERT_URL", false, false},
    {7022, wxTRANSLATE("Insert page link"), "wxART_RICHTEXT_INSERT_PAGE_LINK", true, true},
    {7023, wxTRANSLATE("Insert bookmark"), "wxART_RICHTEXT_INSERT_BOOKMARK", true, true},
    {0, nullptr, nullptr, true, true},
    {7024, wxTRANSLATE("Insert page break"), "wxART_RICHTEXT_INSERT_PAGE_BREAK", false, false},
    {7027, wxTRANSLATE("Insert rule"), "wxART_RICHTEXT_INSERT_HRULE", false, false},
    {0, nullptr, nullptr, true, true},
    {4689, wxTRANSLATE("Insert comment"), "wxART_RICHTEXT_INSERT_COMMENT", false, true},
    {4695, wxTRANSLATE("Insert condition"), "wxART_RICHTEXT_INSERT_CONDITION", false, true},
    {7026, wxTRANSLATE("Insert footnote"), "wxART_RICHTEXT_INSERT_FOOTNOTE", false, true},
    {7025, wxTRANSLATE("Insert index entry"), "wxART_RICHTEXT_INSERT_INDEX_ENTRY", false, true},
    {7028, wxTRANSLATE("Insert media object"), "wxART_RICHTEXT_INSERT_MEDIA_OBJECT", false, true},
    {7032, wxTRANSLATE("Insert HTML object"), "wxART_RICHTEXT_INSERT_HTML_OBJECT", false, true},
    {7060, wxTRANSLATE("Insert table"), "wxART_RICHTEXT_INSERT_TABLE", false, true},
    {7059, wxTRANSLATE("Insert text box"), "wxART_RICHTEXT_INSERT_TEXT_BOX", false, true},
    {7049, wxTRANSLATE("Reset text formatting"), "wxART_RICHTEXT_CLEAR_FORMATTING", false, false},
    {0, nullptr, nullptr, true, false},
    {1244, wxTRANSLATE("Move document up"), "qbART_DOCUMENT_MOVE_UP", false, false},
    {1245, wxTRANSLATE("Move document down"), "qbART_DOCUMENT_MOVE_DOWN", false, false},
    {1246, wxTRANSLATE("Move document left"), "qbART_DOCUMENT_MOVE_LEFT", false, false},
    {1247, wxTRANSLATE("Move document right"), "qbART_DOCUMENT_MOVE_RIGHT", false, false},
    {0, nullptr, nullptr, true, false},
};

// N is deduced from the array, so a row added to a table needs no count to be kept in step.
template <size_t N>
void AddTools(wxToolBarCustomisationInfo* info, const EditorTool (&tools)[N], bool bookTools)
{
    for (const EditorTool& tool : tools) {
        if (tool.bookOnly && !bookTools)
            continue;
        if (!tool.id) {
            info->AddSeparator();
            continue;
        }
        // The label is kept as written; the pictures come from the art provider when first shown.
        const wxString label = wxString::FromUTF8(tool.label);
        const ArtBitmapSet bitmaps(wxString::FromUTF8(tool.art), ArtBitmapEntry::KindArtProvider, 16, 24, 32,
                                   48, 64, 128);
        // A tool that starts hidden is still registered, so that the user can turn it on later;
        // shown only sets its starting state.
        info->AddTool(tool.id, label, wxGetTranslation(label), bitmaps)->SetEnabled(tool.shown);
    }
}

} // namespace

void AddTextEditorTools(wxToolBarCustomisationInfo* info, bool bookTools)
{
    if (!info)
        return;
    AddTools(info, LeadingTools, bookTools);
    wxRichTextEditorContainerWindow::AddDefaultFormatBarTools(info);
    // The registry inserts after the item at its insertion point; without the numbered-list tool the
    // inserted tools follow the standard ones.
    info->SetInsertionPoint(info->FindItemIndexById(wxRichTextEditorContainerWindow::ID_NUMBERED_LIST));
    AddTools(info, InsertedTools, bookTools);
    // The insertion point belongs to the registry and outlasts this call, so it is reset;
    // otherwise a caller's next additions could land among these tools.
    info->SetInsertionPoint(-1);
}
