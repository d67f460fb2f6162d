/*
 * Lets the user pick a document, and a bookmark inside it, as the target of a link. One notebook
 * page shows a tree of documents; the other shows a flat list of bookmarks, gathered when first
 * needed, in which m_visible maps list rows to indexes in m_entries. Choices made in the tree, the
 * list or the search field end up in m_document and the bookmark field, which the getters parse.
 * m_filling is raised while code changes the controls, so that the handlers do not take those
 * changes for user input. A second small dialog edits the shared search and display settings that
 * the first one reads. Create must have built the controls before any method that touches them is
 * called.
 */
#include "documents/qbBookmarkSelectorDialog.h"

#include "documents/RichTextLinks.h"
#include "documents/qbRichTextScrap.h"
#include "foundation/SystemColours.h"
#include "foundation/TextConversions.h"
#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

const int kHelpTopic = 1202;
// Longest bookmark context kept for the list, in characters. A context of 170 characters is stored
// as its first 160 plus "...".
const size_t kContextLength = 160;

enum
{
    ID_TREE = wxID_HIGHEST + 1,
    ID_LIST,
    ID_CLEAR,
    ID_OPTION_STRENGTH,
    ID_OPTION_CONTEXT = 27108,
    ID_OPTION_SEARCH_SELECTION = wxID_HIGHEST + 3
};

// EscapeXml changes its argument in place, so it works on a copy and the caller's string stays as
// it was.
wxString Escaped(const wxString& text)
{
    wxString escaped = text;
    EscapeXml(escaped);
    return escaped;
}

// Colour for secondary text such as titles and contexts. It is worked out at each call, so rows
// built after a change of colour scheme get the matching shade.
wxString Grey()
{
    return IsDarkColourScheme() ? "#a0a0a0" : "#606060";
}

// An image button with the art's picture, or a small text button where the theme has none.
wxButton* ArtButton(wxWindow* parent, wxWindowID id, const wxString& art, const wxString& fallback)
{
    const wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_BUTTON, wxSize(16, 16));
    if (bitmap.IsOk())
        return new wxBitmapButton(parent, id, bitmap);
    return new wxButton(parent, id, fallback, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
}

} // namespace

// The list.

qbBookmarkSelectorListBox::qbBookmarkSelectorListBox(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxHtmlListBox(parent, id, wxDefaultPosition, size, wxBORDER_THEME)
{
}

// Called by wxHtmlListBox when it needs the markup of row n. The list holds no data of its own:
// the dialog turns the row into HTML. Until SetDialog has been called the row is empty.
wxString qbBookmarkSelectorListBox::OnGetItem(size_t n) const
{
    return m_dialog ? m_dialog->MakeEntryHtml(n) : wxString();
}

// The dialog.

wxUICustomization* qbBookmarkSelectorDialog2::sm_uiCustomization = nullptr;

wxIMPLEMENT_CLASS(qbBookmarkSelectorDialog2, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(qbBookmarkSelectorDialog2, wxDialog)
    EVT_TREE_SEL_CHANGED(ID_TREE, qbBookmarkSelectorDialog2::OnTreeSelection)
    EVT_TREE_ITEM_ACTIVATED(ID_TREE, qbBookmarkSelectorDialog2::OnTreeActivated)
    EVT_LISTBOX(ID_LIST, qbBookmarkSelectorDialog2::OnListSelection)
    EVT_NOTEBOOK_PAGE_CHANGING(qbBookmarkSelectorDialog2::ID_NOTEBOOK, qbBookmarkSelectorDialog2::OnPageChanging)
    EVT_TEXT(qbBookmarkSelectorDialog2::ID_SEARCH, qbBookmarkSelectorDialog2::OnSearch)
    EVT_TEXT_ENTER(qbBookmarkSelectorDialog2::ID_SEARCH, qbBookmarkSelectorDialog2::OnSearch)
    EVT_COMBOBOX(qbBookmarkSelectorDialog2::ID_SEARCH, qbBookmarkSelectorDialog2::OnSearch)
    EVT_BUTTON(ID_CLEAR, qbBookmarkSelectorDialog2::OnClear)
    EVT_BUTTON(qbBookmarkSelectorDialog2::ID_OPTIONS, qbBookmarkSelectorDialog2::OnOptions)
    EVT_BUTTON(qbBookmarkSelectorDialog2::ID_REMOVE, qbBookmarkSelectorDialog2::OnRemove)
    EVT_BUTTON(qbBookmarkSelectorDialog2::ID_OPEN, qbBookmarkSelectorDialog2::OnOpen)
    EVT_BUTTON(wxID_OK, qbBookmarkSelectorDialog2::OnOK)
    EVT_BUTTON(wxID_CANCEL, qbBookmarkSelectorDialog2::OnCancel)
    EVT_BUTTON(wxID_HELP, qbBookmarkSelectorDialog2::OnHelp)
    EVT_UPDATE_UI(qbBookmarkSelectorDialog2::ID_REMOVE, qbBookmarkSelectorDialog2::OnUpdateRemove)
    EVT_UPDATE_UI(qbBookmarkSelectorDialog2::ID_OPEN, qbBookmarkSelectorDialog2::OnUpdateOpen)
wxEND_EVENT_TABLE()
// clang-format on

tsDocument* qbBookmarkSelectorRoot(qbProject* project)
{
    // A null project gives a null root, which the dialog accepts: the tree then stays empty and no
    // bookmarks are gathered.
    if (!project)
        return nullptr;
    if (tsDocument* content = project->GetContentFolder())
        return content;
    // Without a folder pointer the folder is looked up by its id. A negative id means that none is
    // set, so no lookup is tried.
    return project->GetContentFolderId() >= 0 ? project->FindDocumentById(project->GetContentFolderId()) : nullptr;
}

qbBookmarkSelectorDialog2::qbBookmarkSelectorDialog2(tsDocument* root, wxWindow* parent, wxWindowID id,
                                                     const wxString& caption, const wxPoint& pos,
                                                     const wxSize& size, long style)
{
    // Create runs inside this constructor, so members that CreateControls reads, such as the style
    // sheet and the initial search text, still have their default values at that point.
    Create(root, parent, id, caption, pos, size, style);
}

// The tree owns the tree data; the chain only points into it. The image list goes with this object,
// before the tree does.
qbBookmarkSelectorDialog2::~qbBookmarkSelectorDialog2()
{
    if (m_tree)
        m_tree->SetImageList(nullptr);
}

bool qbBookmarkSelectorDialog2::Create(tsDocument* root, wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    // The root and the saved "always use" choice are stored before the controls exist:
    // CreateControls builds the tree from m_root, and TransferDataToWindow later copies
    // m_alwaysUse into the check box.
    m_root = root;
    m_alwaysUse = AlwaysUseLinkStyle();
    // Extra styles are set before the window is created because wxDIALOG_EX_CONTEXTHELP has no
    // effect on a dialog that already exists. wxWS_EX_BLOCK_EVENTS keeps command events from
    // travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbBookmarkSelectorDialog2::CreateControls()
{
    // The selector's own flags travel in the window style next to the wx dialog styles, so they
    // are read back with GetWindowStyle.
    const bool full = !(GetWindowStyle() & qbBOOKMARK_SELECTOR_DOCUMENT_ONLY);
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto units = [this](int x, int y) { return ConvertDialogToPixels(wxSize(x, y)); };
    const auto help = MakeHelpTextSetter(sm_uiCustomization);
    wxBoxSizer* column = MakeDialogColumn(this, border);

    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    m_tree = new wxTreeCtrl(m_notebook, ID_TREE, wxDefaultPosition, units(267, 148),
                            wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_LINES_AT_ROOT);
    m_tree->SetName("BookmarkSelectorTree");
    help(m_tree, _("Available book documents."));
    m_notebook->AddPage(m_tree, _("Documents"));
    auto* page = new wxPanel(m_notebook);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(pageSizer);
    m_list = new qbBookmarkSelectorListBox(page, ID_LIST, units(267, 130));
    m_list->SetName("BookmarkSelectorList");
    // The list can only produce rows once it knows the dialog, since OnGetItem forwards to
    // MakeEntryHtml.
    m_list->SetDialog(this);
    pageSizer->Add(m_list, 1, wxGROW);
    m_status = new wxStaticText(page, wxID_STATIC, wxString());
    m_status->SetName("BookmarkSelectorStatus");
    pageSizer->Add(m_status, 0, wxGROW | wxALL, border);
    m_notebook->AddPage(page, _("All Bookmarks"));
    column->Add(m_notebook, 1, wxGROW | wxALL, border);

    auto* grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    column->Add(grid, 0, wxGROW);
    const int fieldWidth = units(187, 0).x;

    grid->Add(new wxStaticText(this, wxID_STATIC, _("S&earch:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_search = new wxComboBox(this, ID_SEARCH, wxString(), wxDefaultPosition, wxSize(fieldWidth, -1), 0, nullptr,
                              wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    m_search->SetName("BookmarkSelectorSearch");
    help(m_search, _("Type to search for a title."));
    grid->Add(m_search, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* searchButtons = new wxBoxSizer(wxHORIZONTAL);
    wxButton* clear = ArtButton(this, ID_CLEAR, wxART_DELETE, "x");
    help(clear, _("Clears the search field."));
    searchButtons->Add(clear, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    searchButtons->AddStretchSpacer();
    wxButton* options = ArtButton(this, ID_OPTIONS, "wxART_RICHTEXT_ELLIPSIS_ICON", "...");
    help(options, _("Shows options for this dialog."));
    searchButtons->Add(options, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(searchButtons, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Bookmark:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_bookmark = new wxComboBox(this, ID_BOOKMARK, wxString(), wxDefaultPosition, wxSize(fieldWidth, -1), 0,
                                nullptr, wxCB_DROPDOWN);
    m_bookmark->SetName("BookmarkSelectorBookmark");
    help(m_bookmark, _("Choose a bookmark in the selected section."));
    grid->Add(m_bookmark, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
    grid->AddSpacer(0);

    auto* styleLabel = new wxStaticText(this, wxID_STATIC, _("&Style to apply:"));
    grid->Add(styleLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_styleList = new wxComboBox(this, ID_STYLE, wxString(), wxDefaultPosition, wxSize(fieldWidth, -1), 0,
                                 nullptr, wxCB_READONLY);
    m_styleList->SetName("BookmarkSelectorStyle");
    help(m_styleList, _("The style to apply to the link."));
    grid->Add(m_styleList, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_alwaysUseCheck = new wxCheckBox(this, ID_ALWAYS_USE, _("&Always use"));
    help(m_alwaysUseCheck, _("Check to use this style in future."));
    grid->Add(m_alwaysUseCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto* epubLabel = new wxStaticText(this, wxID_STATIC, _("Ep&ub type:"));
    grid->Add(epubLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_epubType = new wxComboBox(this, ID_EPUB_TYPE, _("(none)"), wxDefaultPosition, wxSize(fieldWidth, -1), 0,
                                nullptr, wxCB_DROPDOWN);
    m_epubType->SetName("BookmarkSelectorEpubType");
    help(m_epubType, _("The optional Epub 3 type."));
    grid->Add(m_epubType, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
    grid->AddSpacer(0);

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxGROW);
    auto* remove = new wxButton(this, ID_REMOVE, _("&Remove"));
    help(remove, _("Removes this link."));
    buttons->Add(remove, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* open = new wxButton(this, ID_OPEN, _("&Open"));
    help(open, _("Closes this dialog and shows the linked page."));
    buttons->Add(open, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    buttons->AddStretchSpacer();
    // The callback receives each button of the row with its default help text. OK gets a text of
    // its own here; the others keep the one passed in.
    buttons->Add(wxMakeOkCancelHelpRow(this, _("Cancels your selection."),
                                       [&](wxWindow* button, const wxString& text) {
                                           help(button, button->GetId() == wxID_OK ? _("Confirms your selection.")
                                                                                   : text);
                                       }),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    // Raised until the end of the method, because adding and selecting items may send events whose
    // handlers would search or pick a document in a half-built dialog.
    m_filling = true;
    if (full) {
        m_styleList->Append(_("(none)"));
        m_styleList->Append(_("(existing)"));
        if (m_styleSheet)
            for (size_t i = 0; i < m_styleSheet->GetCharacterStyleCount(); ++i)
                m_styleList->Append(m_styleSheet->GetCharacterStyle(i)->GetName());
        m_epubType->Append(_("(none)"));
        for (const wxString& name : GetEpubTypeNames())
            m_epubType->Append(name);
    } else {
        // With the document-only style these controls are still created, just hidden.
        // TransferDataToWindow, TransferDataFromWindow and SetLinkTarget use them without a null
        // check, so they must exist in both modes.
        for (wxWindow* window : std::initializer_list<wxWindow*>{styleLabel, m_styleList, m_alwaysUseCheck,
                                                                 epubLabel, m_epubType, remove, open})
            window->Hide();
    }
    // The images must be loaded before AddDocumentItems runs, because it asks m_images for the
    // index of each document's icon. The tree gets the list through SetImageList, which does not
    // take ownership; m_images keeps it.
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        const wxSize iconSize = FromDIP(wxSize(16, 16));
        m_images.Create(iconSize);
        m_images.AddScaledCopies(manager->GetImageList());
        m_tree->SetImageList(m_images.GetImageList());
    }
    // The invalid parent id tells AddDocumentItems to create the root item.
    if (m_root)
        AddDocumentItems(m_root, wxTreeItemId());
    // ChangeValue, unlike SetValue, sends no text event. The search for this text runs later, from
    // TransferDataToWindow or from the page change it causes.
    if (!m_initialSearchText.empty())
        m_search->ChangeValue(m_initialSearchText);
    m_search->SetFocus();
    m_filling = false;
}

// Adds the document and, by recursion, everything below it. Each item's data links to the data
// made before it, with m_treeData as the newest. For a root with children A and B, where A has
// child A1, the chain reads B, A1, A, root.
void qbBookmarkSelectorDialog2::AddDocumentItems(tsDocument* document, const wxTreeItemId& parent)
{
    m_treeData = new qbBookmarkSelectorTreeData(document, m_treeData);
    const int image = m_images.GetImageIndex(document->GetIconName());
    wxTreeItemId item = parent.IsOk() ? m_tree->AppendItem(parent, document->GetTitle(), image, -1, m_treeData)
                                      : m_tree->AddRoot(document->GetTitle(), image, -1, m_treeData);
    // This must come before the recursion, which moves m_treeData on to the data of the children.
    m_treeData->m_item = item;
    // The root's title is left out of the search drop-down, although SearchDocuments can still
    // match it.
    if (parent.IsOk())
        m_search->Append(document->GetTitle());
    for (tsDocument* child : document->GetChildren())
        AddDocumentItems(child, item);
    // Expanding comes last, as an item without children has nothing to expand.
    if (!document->GetChildren().empty())
        m_tree->Expand(item);
}

// Walks the chain instead of the tree control, so the cost grows with the number of documents. An
// unknown or null document gives an invalid item, which callers test with IsOk.
wxTreeItemId qbBookmarkSelectorDialog2::FindItem(tsDocument* document) const
{
    for (qbBookmarkSelectorTreeData* data = m_treeData; data; data = data->m_previous)
        if (data->m_document == document)
            return data->m_item;
    return wxTreeItemId();
}

// An empty type is shown as "(none)", which GetEpubType turns back into an empty string. If the
// document is not in the tree, SelectDocument leaves the current choice alone, but the type has
// been changed by then.
void qbBookmarkSelectorDialog2::SetLinkTarget(tsDocument* document, const wxString& bookmark,
                                              const wxString& epubType)
{
    m_epubType->SetValue(epubType.empty() ? wxString(_("(none)")) : epubType);
    SelectDocument(document, bookmark);
}

// The field holds either a bare name or "name: context", as ShowDocumentBookmarks writes it.
// "intro: Once upon a time" gives "intro", and a text without a colon is returned whole. "(none)"
// is checked in both translated and plain form and means no bookmark.
wxString qbBookmarkSelectorDialog2::GetBookmark() const
{
    const wxString text = m_bookmark->GetValue();
    if (text.empty() || text == _("(none)") || text == "(none)")
        return wxString();
    return text.BeforeFirst(':');
}

// The counterpart of GetBookmark: "intro: Once upon a time" gives "Once upon a time", with the
// space after the colon stripped. Without a colon there is no context.
wxString qbBookmarkSelectorDialog2::GetBookmarkContext() const
{
    const wxString text = m_bookmark->GetValue();
    if (text.empty() || text == _("(none)") || text == "(none)" || !text.Contains(":"))
        return wxString();
    return text.AfterFirst(':').Strip(wxString::both);
}

wxString qbBookmarkSelectorDialog2::GetEpubType() const
{
    const wxString text = m_epubType->GetValue();
    return text == "(none)" || text == _("(none)") ? wxString() : text;
}

bool qbBookmarkSelectorDialog2::TransferDataToWindow()
{
    wxDialog::TransferDataToWindow();
    m_alwaysUseCheck->SetValue(m_alwaysUse);
    // A style name that is not in the list leaves the selection as it is. In document-only mode
    // the list is empty, so nothing is selected.
    if (m_styleList->FindString(m_styleToApply) != wxNOT_FOUND)
        m_styleList->SetStringSelection(m_styleToApply);
    // Changing the page with SetSelection sends a page-changing event, so OnPageChanging loads the
    // bookmarks and runs the search. The other branch stays on the Documents page and searches
    // directly, but only if no target was set beforehand, so an existing link is not overridden.
    if (LinkDialogPage() == 1)
        m_notebook->SetSelection(1);
    else if (!m_document)
        UpdateSearch();
    return true;
}

bool qbBookmarkSelectorDialog2::TransferDataFromWindow()
{
    m_alwaysUse = m_alwaysUseCheck->GetValue();
    // With nothing selected, m_styleToApply keeps its earlier value instead of becoming empty.
    if (m_styleList->GetSelection() != wxNOT_FOUND)
        m_styleToApply = m_styleList->GetStringSelection();
    return true;
}

void qbBookmarkSelectorDialog2::UpdateSearch()
{
    if (m_notebook->GetSelection() == 1)
        SearchBookmarks(true);
    else
        SearchDocuments();
}

// Strength 0 accepts equal texts only, 1 also a text that contains the search, 2 also a search
// that contains the text. For the search "birds", the title "notes on birds" matches from 1 up and
// "bird" only at 2. An empty search is contained in every text, so from 1 up it matches
// everything. strong is set for equality alone. The caller lowers the case of both sides when it
// wants case ignored.
bool qbBookmarkSelectorDialog2::Matches(const wxString& text, const wxString& search, int strength,
                                        bool& strong) const
{
    strong = false;
    if (text == search) {
        strong = true;
        return true;
    }
    if (strength >= 1 && text.Contains(search))
        return true;
    return strength >= 2 && search.Contains(text);
}

void qbBookmarkSelectorDialog2::SearchDocuments()
{
    // Strength 0 compares with case; the other levels lower both search and title first.
    const int strength = LinkDialogMatchStrength();
    wxString search = m_search->GetValue();
    if (strength != 0)
        search.MakeLower();
    tsDocument* found = nullptr;
    wxTreeItemId foundItem;
    // The chain runs from the last item made: the last match in it is the first in tree order.
    for (qbBookmarkSelectorTreeData* data = m_treeData; data; data = data->m_previous) {
        wxString title = data->m_document->GetTitle();
        if (strength != 0)
            title.MakeLower();
        bool strong = false;
        if (Matches(title, search, strength, strong)) {
            found = data->m_document;
            foundItem = data->m_item;
        }
    }
    // Without a match the tree keeps its selection and m_document its value.
    if (!found)
        return;
    // An item the tree shows selected already sends no selection event.
    const bool selected = m_tree->GetSelection() == foundItem;
    m_tree->SelectItem(foundItem);
    // Normally SelectItem leads to OnTreeSelection, which chooses the document. When the item was
    // already selected, as the root may be before anything is chosen, the document has to be
    // chosen directly. The selected state is therefore read before SelectItem changes it.
    if (selected && m_document != found)
        ChooseTreeDocument(found);
}

// Filters m_entries into m_visible and updates the list and the status line. With chooseBest the
// best match also becomes the dialog's target; without it the current target is only shown again
// in the list.
void qbBookmarkSelectorDialog2::SearchBookmarks(bool chooseBest)
{
    if (!m_allBookmarksLoaded)
        LoadAllBookmarks();
    m_visible.clear();
    const int strength = LinkDialogMatchStrength();
    wxString search = m_search->GetValue();
    if (strength != 0)
        search.MakeLower();
    // Bookmark names often join words, so a search with spaces is also tried without them and with
    // underscores: "chapter one" adds "chapterone" and "chapter_one". Strength 0 skips this, since
    // it asks for equality.
    wxArrayString variants;
    if (strength != 0 && (search.Contains(" ") || search.Contains("_"))) {
        wxString joined = search;
        joined.Replace(" ", wxString());
        wxString underscored = search;
        underscored.Replace(" ", "_");
        variants.Add(joined);
        variants.Add(underscored);
    }
    int best = -1;
    int firstStrong = -1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        wxString title = m_entries[i]->m_documentTitle;
        wxString name = m_entries[i]->m_bookmarkName;
        if (strength != 0) {
            title.MakeLower();
            name.MakeLower();
        }
        bool strong = false;
        bool matched = Matches(title, search, strength, strong);
        // A title equal to the search makes the entry match but not strongly. Otherwise the first
        // bookmark of a document with that title could win over a bookmark that has the searched
        // name itself.
        strong = false;
        bool strongName = false;
        matched = Matches(name, search, strength, strongName) || matched;
        strong = strongName;
        for (const wxString& variant : variants) {
            // A name that contains a joined variant counts as strong, while a variant that
            // contains the name is only a plain match and needs strength 2.
            if (name == variant || name.Contains(variant)) {
                matched = true;
                strong = true;
            } else if (strength >= 2 && variant.Contains(name)) {
                matched = true;
            }
        }
        if (!matched)
            continue;
        // m_visible stores indexes in m_entries, and best and firstStrong are such indexes too,
        // not list rows.
        m_visible.push_back(static_cast<int>(i));
        if (best < 0)
            best = static_cast<int>(i);
        if (strong && firstStrong < 0)
            firstStrong = static_cast<int>(i);
    }
    // The first strong match beats any earlier plain one. If entries 2 and 5 match and only 5 is
    // strong, 5 is chosen.
    if (firstStrong >= 0)
        best = firstStrong;
    // Counted before ShowAllBookmarks can refill m_visible. When nothing matches, the list shows
    // all bookmarks but the status still reports 0 matches.
    const size_t matches = m_visible.size();
    if (m_visible.empty() && !m_entries.empty())
        ShowAllBookmarks();
    else
        RefreshList();
    m_status->SetLabel(search.empty() ? wxString::Format(_("%d bookmarks."), int(m_entries.size()))
                                      : wxString::Format(_("Matched %d of %d bookmarks."), int(matches),
                                                         int(m_entries.size())));
    if (chooseBest && best >= 0 && !m_entries[best]->m_bookmarkName.empty()) {
        // The old flag is saved and put back, not just cleared, because the caller may have raised
        // it already. While it is up, selecting the tree item does not start OnTreeSelection,
        // which would replace the bookmark with the document's first one.
        const bool filling = m_filling;
        m_filling = true;
        m_document = m_entries[best]->m_document;
        SelectDocument(m_document, m_entries[best]->m_bookmarkName);
        SelectListEntry(m_document, m_entries[best]->m_bookmarkName);
        m_filling = filling;
    } else if (m_document && !GetBookmark().empty()) {
        SelectListEntry(m_document, GetBookmark());
    }
}

wxString qbBookmarkSelectorDialog2::GetStatusText() const
{
    return m_status->GetLabel();
}

// Rebuilds m_entries from every document under the root that is a qbRichTextScrap with bookmarks.
// Indexes held in m_visible refer to the old entries afterwards, so the callers rebuild it next.
// m_allBookmarksLoaded then spares later searches the walk.
void qbBookmarkSelectorDialog2::LoadAllBookmarks()
{
    wxBusyCursor wait;
    m_entries.clear();
    std::vector<tsDocument*> pending;
    if (m_root)
        pending.push_back(m_root);
    // Depth first in child order.
    while (!pending.empty()) {
        tsDocument* document = pending.back();
        pending.pop_back();
        const tsDocumentList& children = document->GetChildren();
        // The stack hands back the last document pushed, so children are pushed in reverse.
        // Children A, B, C are pushed as C, B, A and visited as A, B, C, which gives the list the
        // same order as the tree.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back(*child);
        auto* scrap = wxDynamicCast(document, qbRichTextScrap);
        wxArrayString names;
        wxArrayString contexts;
        if (!scrap || !scrap->GetBookmarks(names, contexts))
            continue;
        for (size_t i = 0; i < names.GetCount(); ++i) {
            auto entry = std::make_unique<qbBookmarkSelectorEntry>();
            entry->m_documentId = document->GetId();
            entry->m_document = document;
            entry->m_documentTitle = document->GetTitle();
            entry->m_bookmarkName = names[i];
            // The two arrays run in parallel, but contexts may be the shorter one; a missing
            // context is stored as empty.
            wxString context = i < contexts.GetCount() ? contexts[i] : wxString();
            if (context.length() > kContextLength)
                context = context.Left(kContextLength) + "...";
            entry->m_context = context;
            m_entries.push_back(std::move(entry));
        }
    }
    m_allBookmarksLoaded = true;
}

void qbBookmarkSelectorDialog2::ShowAllBookmarks()
{
    if (!m_allBookmarksLoaded)
        LoadAllBookmarks();
    m_visible.clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_visible.push_back(static_cast<int>(i));
    RefreshList();
}

// Brings the list in line with m_visible. RefreshAll is needed even if the count is unchanged,
// because wxHtmlListBox caches its rows and the text or the context option may have changed.
void qbBookmarkSelectorDialog2::RefreshList()
{
    m_list->SetItemCount(m_visible.size());
    m_list->RefreshAll();
    const int selected = m_list->GetSelection();
    if (selected != wxNOT_FOUND && selected < static_cast<int>(m_visible.size()))
        m_list->ScrollToRow(selected);
}

wxString qbBookmarkSelectorDialog2::MakeEntryHtml(size_t row) const
{
    // The list may ask for a row that m_visible no longer covers, or one whose index is past the
    // end of m_entries. Such a row is drawn empty.
    if (row >= m_visible.size() || m_visible[row] < 0 || m_visible[row] >= static_cast<int>(m_entries.size()))
        return wxString();
    const qbBookmarkSelectorEntry& entry = *m_entries[m_visible[row]];
    wxString html = "<html><head><meta charset=\"UTF-8\"></head><body leftmargin=5 topmargin=0 rightmargin=5 "
                    "bottommargin=0 bgcolor=\"" +
                    GetWindowColourHtml() + "\">";
    // Names, titles and contexts are user text and may hold "<" or "&", so each is escaped before
    // it goes into the markup.
    html += "<p><font color=\"" + GetWindowTextColourHtml() + "\">" + Escaped(entry.m_bookmarkName);
    if (!entry.m_documentTitle.empty())
        html += "<font color=\"" + Grey() + "\"> (" + Escaped(entry.m_documentTitle) + ")</font>";
    html += "</font>";
    if (!entry.m_context.empty() && LinkDialogShowContext())
        html += "<br><font size=-1 color=\"" + Grey() + "\">" + Escaped(entry.m_context) + "</font>";
    html += "</body></html>";
    return html;
}

// Refills the bookmark field for the document. With keepSelection the row number chosen before is
// used again; without it the first bookmark is selected. A document that is not a qbRichTextScrap
// leaves the field empty.
void qbBookmarkSelectorDialog2::ShowDocumentBookmarks(tsDocument* document, bool keepSelection)
{
    // Read before Clear, which drops the selection.
    const int remembered = m_bookmark->GetSelection();
    m_bookmark->Clear();
    auto* scrap = wxDynamicCast(document, qbRichTextScrap);
    if (!scrap)
        return;
    wxArrayString names;
    wxArrayString contexts;
    scrap->GetBookmarks(names, contexts);
    m_bookmark->Freeze();
    m_bookmark->Append(_("(none)"));
    for (size_t i = 0; i < names.GetCount(); ++i) {
        const wxString context = i < contexts.GetCount() ? contexts[i] : wxString();
        // GetBookmark and SelectDocument split this text at the first colon, so the "name:
        // context" form must stay the same in all three.
        m_bookmark->Append(LinkDialogShowContext() && !context.empty() ? names[i] + ": " + context : names[i]);
    }
    m_bookmark->Thaw();
    const int count = static_cast<int>(m_bookmark->GetCount());
    // Passing count as the row forces the fallback below. With two bookmarks count is 3, counting
    // "(none)", so row 3 is out of range and becomes 1, the first bookmark. With no bookmarks
    // count is 1 and the row becomes 0, "(none)". A remembered row past the end falls back in the
    // same way.
    int row = keepSelection ? (remembered == wxNOT_FOUND ? 0 : remembered) : count;
    if (row >= count)
        row = count >= 2 ? 1 : 0;
    m_bookmark->SetSelection(row);
}

// Makes the document and bookmark the current target and shows them in the tree and the bookmark
// field. A document without a tree item changes nothing.
void qbBookmarkSelectorDialog2::SelectDocument(tsDocument* document, const wxString& bookmark)
{
    const wxTreeItemId item = FindItem(document);
    if (!item.IsOk())
        return;
    const bool filling = m_filling;
    m_filling = true;
    m_tree->SelectItem(item);
    m_document = document;
    ShowDocumentBookmarks(document, true);
    if (!bookmark.empty()) {
        // The text is set first, so a bookmark that the document does not list still stays in the
        // field. The loop then swaps it for the matching row, which may carry a context as well.
        m_bookmark->SetValue(bookmark);
        for (unsigned row = 0; row < m_bookmark->GetCount(); ++row)
            if (m_bookmark->GetString(row).BeforeFirst(':') == bookmark) {
                m_bookmark->SetSelection(static_cast<int>(row));
                break;
            }
    }
    m_filling = filling;
}

// Entries are compared by document id and bookmark name together, as different documents may use
// the same bookmark name. If the entry is filtered out of m_visible, the list selection stays as
// it is.
void qbBookmarkSelectorDialog2::SelectListEntry(tsDocument* document, const wxString& bookmark)
{
    const int id = document ? document->GetId() : -1;
    for (size_t row = 0; row < m_visible.size(); ++row) {
        const qbBookmarkSelectorEntry& entry = *m_entries[m_visible[row]];
        if (entry.m_documentId == id && entry.m_bookmarkName == bookmark) {
            const bool filling = m_filling;
            m_filling = true;
            m_list->SetSelection(static_cast<int>(row));
            m_list->ScrollToRow(row);
            m_filling = filling;
            return;
        }
    }
}

// Cancel passes false, so a changed "always use" box is dropped, while the page last shown is
// remembered either way.
void qbBookmarkSelectorDialog2::StoreSettings(bool withAlwaysUse)
{
    if (withAlwaysUse)
        AlwaysUseLinkStyle() = m_alwaysUseCheck->GetValue();
    LinkDialogPage() = m_notebook->GetSelection() == 1 ? 1 : 0;
}

void qbBookmarkSelectorDialog2::OnTreeSelection(wxTreeEvent& event)
{
    if (m_filling)
        return;
    auto* data = event.GetItem().IsOk()
                     ? static_cast<qbBookmarkSelectorTreeData*>(m_tree->GetItemData(event.GetItem()))
                     : nullptr;
    if (data)
        ChooseTreeDocument(data->m_document);
}

// Used for a choice made in the tree or by SearchDocuments, and picks the document's first
// bookmark. The list is synchronised only if the bookmarks are already loaded, so browsing the
// tree does not trigger the full walk.
void qbBookmarkSelectorDialog2::ChooseTreeDocument(tsDocument* document)
{
    m_document = document;
    ShowDocumentBookmarks(m_document, false);
    if (m_allBookmarksLoaded && !GetBookmark().empty())
        SelectListEntry(m_document, GetBookmark());
}

namespace {

// EndModal may only be called on a dialog shown with ShowModal. A modeless one gets its return
// code set and is hidden; it is not destroyed here.
void EndDialogWith(wxDialog& dialog, int result)
{
    if (dialog.IsModal()) {
        dialog.EndModal(result);
    } else {
        dialog.SetReturnCode(result);
        dialog.Hide();
    }
}

} // namespace

void qbBookmarkSelectorDialog2::OnTreeActivated(wxTreeEvent& WXUNUSED(event))
{
    TransferDataFromWindow();
    StoreSettings(true);
    EndDialogWith(*this, wxID_OK);
}

void qbBookmarkSelectorDialog2::OnListSelection(wxCommandEvent& WXUNUSED(event))
{
    if (m_filling)
        return;
    const int row = m_list->GetSelection();
    if (row < 0 || row >= static_cast<int>(m_visible.size()))
        return;
    // A list row is first mapped through m_visible, because after a search row 0 may be, say,
    // entry 7.
    const qbBookmarkSelectorEntry& entry = *m_entries[m_visible[row]];
    SelectDocument(entry.m_document, entry.m_bookmarkName);
}

void qbBookmarkSelectorDialog2::OnPageChanging(wxBookCtrlEvent& event)
{
    // Skip lets the notebook carry on with its own handling of the page change.
    event.Skip();
    if (event.GetOldSelection() == 0) {
        if (!m_allBookmarksLoaded) {
            LoadAllBookmarks();
            // SearchBookmarks is called directly because the notebook still reports the Documents
            // page at this point, and UpdateSearch would search the titles instead. A best match
            // is picked only when no document has been chosen yet.
            SearchBookmarks(m_document == nullptr);
        }
    } else if (event.GetOldSelection() == 1 && !m_document) {
        // The shown page is still All Bookmarks: its best match carries over to the Documents page.
        UpdateSearch();
    }
}

void qbBookmarkSelectorDialog2::OnSearch(wxCommandEvent& WXUNUSED(event))
{
    if (!m_filling)
        UpdateSearch();
}

void qbBookmarkSelectorDialog2::OnClear(wxCommandEvent& WXUNUSED(event))
{
    // SetValue sends a text event. With the flag up OnSearch ignores it, so the search runs once,
    // through the call below.
    m_filling = true;
    m_search->SetValue(wxString());
    m_filling = false;
    UpdateSearch();
}

void qbBookmarkSelectorDialog2::OnOptions(wxCommandEvent& WXUNUSED(event))
{
    qbBookmarkSelectorOptions options(this, wxID_ANY, _("Bookmark Selector Options"));
    if (options.ShowModal() != wxID_OK)
        return;
    // After OK the options dialog has already written the settings. The bookmark field is rebuilt
    // because its rows may gain or lose their context, the list is redrawn for the same reason,
    // and the search runs again with the new strength.
    TransferDataFromWindow();
    if (m_document)
        ShowDocumentBookmarks(m_document, true);
    RefreshList();
    UpdateSearch();
}

// Closes with ID_REMOVE as the result, by which the caller can tell removal from OK. EndDialogWith
// does not copy the controls back, so TransferDataFromWindow is called first.
void qbBookmarkSelectorDialog2::OnRemove(wxCommandEvent& WXUNUSED(event))
{
    TransferDataFromWindow();
    StoreSettings(true);
    EndDialogWith(*this, ID_REMOVE);
}

void qbBookmarkSelectorDialog2::OnOpen(wxCommandEvent& WXUNUSED(event))
{
    // Opening needs a target, so without a document the dialog stays as it is.
    if (!m_document)
        return;
    TransferDataFromWindow();
    StoreSettings(true);
    EndDialogWith(*this, ID_OPEN);
}

void qbBookmarkSelectorDialog2::RefuseDocument()
{
    wxMessageBox(_("Please specify a valid section document."), _("Document Link Selection"),
                 wxOK | wxICON_EXCLAMATION, this);
}

void qbBookmarkSelectorDialog2::OnOK(wxCommandEvent& event)
{
    // The cast also gives null for a null m_document, so having no choice and choosing another
    // kind of document are both refused. The dialog then stays open and no settings are stored.
    if (!wxDynamicCast(m_document, qbRichTextScrap)) {
        RefuseDocument();
        return;
    }
    StoreSettings(true);
    // Skip passes the event to wxDialog's own OK handling, which validates, calls
    // TransferDataFromWindow and closes the dialog.
    event.Skip();
}

void qbBookmarkSelectorDialog2::OnCancel(wxCommandEvent& event)
{
    StoreSettings(false);
    event.Skip();
}

void qbBookmarkSelectorDialog2::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(kHelpTopic, this);
}

void qbBookmarkSelectorDialog2::OnUpdateRemove(wxUpdateUIEvent& event)
{
    // A link that is only being created cannot be removed yet, so the style flag for new links
    // disables the button.
    event.Enable(!(GetWindowStyle() & qbBOOKMARK_SELECTOR_NEW_LINK));
}

void qbBookmarkSelectorDialog2::OnUpdateOpen(wxUpdateUIEvent& event)
{
    // Re-evaluated on update events, so the button becomes available once a document has been
    // chosen.
    event.Enable(m_document && !(GetWindowStyle() & qbBOOKMARK_SELECTOR_NEW_LINK));
}

// The options.

wxIMPLEMENT_CLASS(qbBookmarkSelectorOptions, wxDialog);

qbBookmarkSelectorOptions::qbBookmarkSelectorOptions(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                     const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool qbBookmarkSelectorOptions::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(qbBookmarkSelectorDialog2::GetUICustomization());
    wxBoxSizer* column = MakeDialogColumn(this, border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxGROW);
    row->Add(new wxStaticText(this, wxID_STATIC, _("&Match strength:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             border);
    // The order matters: the index of the choice is itself the match strength that Matches
    // receives, 0 for High, 1 for Medium and 2 for Low.
    const wxString strengths[] = {_("High"), _("Medium"), _("Low")};
    m_strength = new wxChoice(this, ID_OPTION_STRENGTH, wxDefaultPosition, wxDefaultSize, 3, strengths);
    m_strength->SetName("MatchStrength");
    m_strength->SetSelection(1);
    help(m_strength, _("Set to High to find fewer matches, Low to find more matches."));
    row->Add(m_strength, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_context = new wxCheckBox(this, ID_OPTION_CONTEXT, _("Show c&ontext"));
    m_context->SetName("ShowContext");
    help(m_context, _("Shows text near the bookmark."));
    column->Add(m_context, 0, wxALL, border);
    m_searchSelection = new wxCheckBox(this, ID_OPTION_SEARCH_SELECTION, _("&Search bookmarks for the text selection"));
    m_searchSelection->SetName("SearchSelection");
    help(m_searchSelection, _("Searches for the selected text when creating a new link."));
    column->Add(m_searchSelection, 0, wxALL, border);
    column->AddSpacer(border * 2);
    column->Add(wxMakeOkCancelHelpRow(this, wxString(), [](wxWindow*, const wxString&) {}), 0, wxGROW | wxALL,
                border);
    // Help is bound at run time, as this class has no event table; OK and Cancel are left to
    // wxDialog.
    Bind(wxEVT_BUTTON, &qbBookmarkSelectorOptions::OnHelp, this, wxID_HELP);
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

bool qbBookmarkSelectorOptions::TransferDataToWindow()
{
    const int strength = LinkDialogMatchStrength();
    // A stored strength outside 0 to 2 has no entry in the choice, so it is shown as 1, Medium.
    m_strength->SetSelection(strength >= 0 && strength <= 2 ? strength : 1);
    m_context->SetValue(LinkDialogShowContext());
    m_searchSelection->SetValue(LinkDialogSearchForSelection());
    return true;
}

// Runs when the dialog is accepted and writes straight into the shared settings, so Cancel leaves
// them unchanged. With no strength selected, 1 is stored, the same fallback as when loading.
bool qbBookmarkSelectorOptions::TransferDataFromWindow()
{
    LinkDialogMatchStrength() = m_strength->GetSelection() == wxNOT_FOUND ? 1 : m_strength->GetSelection();
    LinkDialogShowContext() = m_context->GetValue();
    LinkDialogSearchForSelection() = m_searchSelection->GetValue();
    return true;
}

void qbBookmarkSelectorOptions::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    // Shows the same help topic as the selector and uses its customization object; when none is
    // set, the button does nothing.
    if (wxUICustomization* customization = qbBookmarkSelectorDialog2::GetUICustomization())
        customization->ShowHelp(kHelpTopic, this);
}
