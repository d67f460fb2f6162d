// The Format and Insert menus and the Book menu's Speech submenu. Their commands are answered by
// the editor window of the focused document; with none on the road the frame greys them.
#include "documents/EditorMenuRows.h"
#include "mainframe/MenuRows.h"
#include "mainframe/qbMenuBuilders.h"

#include <wx/intl.h>
#include <wx/menu.h>

using namespace qbMenuRows;

namespace {

// clang-format off
const Row SpeechRows[] = {
    {7053, wxTRANSLATE("Read &Selection\tCtrl+Alt+K"), wxTRANSLATE("Speaks the current selection or from the cursor"), "Read Selection", 0},
    {14011, wxTRANSLATE("Read &Book\tShift+Alt+M"), wxTRANSLATE("Speaks the current document"), "Read Book", 0},
    Separator,
    {14105, wxTRANSLATE("&Preview Speech\tShift+Alt+K"), wxTRANSLATE("Creates an audio preview of the current document."), "Preview Speech", 0},
    {14106, wxTRANSLATE("S&peech Source\tShift+Alt+L"), wxTRANSLATE("Shows the text-to-speech source file for the selection or document."), "Show Speech Source", 0},
    Separator,
    {14015, wxTRANSLATE("Speech &Preferences..."), wxTRANSLATE("Shows the speech preferences"), "Speech Preferences", 0},
    {14014, wxTRANSLATE("Custom Pro&nunciations..."), wxTRANSLATE("Edits the words spoken in another way"), "Custom Pronunciations", 0},
};

// The leading Separator relies on CreateFormatMenu having added its submenus first. wxTRANSLATE
// only marks a text for the catalogue: a static table can be set up before a language is chosen,
// so the lookup is left for when the menu is built. In a label, & marks the access key and the
// part after \t is the keyboard shortcut. D, H, P and Y share this menu with the submenus' X, S,
// A, L, T, B and E, so a new row needs another letter.
const Row FormatRows[] = {
    Separator,
    {7050, wxTRANSLATE("Clear &Direct Formatting\tShift+Ctrl+R"), wxTRANSLATE("Clears paragraph and character direct formatting"), "Clear Direct Formatting", 0},
    Separator,
    {7008, wxTRANSLATE("C&haracter...\tShift+Ctrl+F"), wxTRANSLATE("Edits character properties"), "Character", 0},
    {7010, wxTRANSLATE("&Paragraph..."), wxTRANSLATE("Edits paragraph properties"), "Paragraph", 0},
    Separator,
    {7035, wxTRANSLATE("St&yles..."), wxTRANSLATE("Chooses a formatting style"), "Styles", 0},
};

// These rows have no command name, carry Plain, and are appended with an empty category in
// CreateFormatMenu. The three belong together: a row meant to be filed under a category would need
// a name as well, as in the other tables here.
const Row EditStylesRows[] = {
    {4290, wxTRANSLATE("&Paragraph"), wxTRANSLATE("Edits paragraph styles"), nullptr, Plain},
    {4291, wxTRANSLATE("&Character"), wxTRANSLATE("Edits character styles"), nullptr, Plain},
    {4292, wxTRANSLATE("&List"), wxTRANSLATE("Edits list styles"), nullptr, Plain},
    {4293, wxTRANSLATE("&Box"), wxTRANSLATE("Edits box styles"), nullptr, Plain},
    Separator,
    {4294, wxTRANSLATE("Lin&k"), wxTRANSLATE("Edits link styles"), nullptr, Plain},
    {4297, wxTRANSLATE("Pa&ge"), wxTRANSLATE("Edits page styles"), nullptr, Plain},
    {4295, wxTRANSLATE("&Sequence"), wxTRANSLATE("Edits sequence definitions"), nullptr, Plain},
    {4296, wxTRANSLATE("&Outline"), wxTRANSLATE("Edits the outline style"), nullptr, Plain},
};

// The line spacing rows name a state that a paragraph can be in, and carry Check. Indenting and
// merging are single actions without a state to show, and carry 0.
const Row SpacingRows[] = {
    {7038, wxTRANSLATE("Indent &More"), wxTRANSLATE("Increases indent"), "Indent More", 0},
    {7039, wxTRANSLATE("Indent &Less"), wxTRANSLATE("Decreases indent"), "Indent Less", 0},
    Separator,
    {7040, wxTRANSLATE("Single &Line Spacing"), wxTRANSLATE("Single line spacing"), "Single Line Spacing", Check},
    {7041, wxTRANSLATE("&1.5 Line Spacing"), wxTRANSLATE("One and a half line spacing"), "1.5 Line Spacing", Check},
    {7042, wxTRANSLATE("D&ouble Line Spacing"), wxTRANSLATE("Double line spacing"), "Double Line Spacing", Check},
    Separator,
    {1556, wxTRANSLATE("&Merge Paragraphs\tCtrl+Alt+C"), wxTRANSLATE("Merges the selected paragraphs into one"), "Merge Paragraphs", 0},
};

// The order of the rows is the order in the menu, while the ids run 7001, 7003, 7002, 7004. A
// command is known by its id and not by its position, so rows can be moved but must keep their
// ids.
const Row AlignRows[] = {
    {7001, wxTRANSLATE("&Left"), wxTRANSLATE("Aligns paragraphs with the left margin"), "Left Align", Check},
    {7003, wxTRANSLATE("&Right"), wxTRANSLATE("Aligns paragraphs with the right margin"), "Right Align", Check},
    {7002, wxTRANSLATE("&Centre"), wxTRANSLATE("Centres paragraphs"), "Centre", Check},
    {7004, wxTRANSLATE("&Justify"), wxTRANSLATE("Justifies paragraphs"), "Justify", Check},
};

// Bulleted List uses U as its access key because B belongs to Bullets and Numbering further down;
// the nine keys in this table are all different.
const Row ListRows[] = {
    {7016, wxTRANSLATE("B&ulleted List"), wxTRANSLATE("Applies a bulleted list"), "Bulleted List", Check},
    {7015, wxTRANSLATE("&Numbered List"), wxTRANSLATE("Applies a numbered list"), "Numbered List", Check},
    Separator,
    {7043, wxTRANSLATE("&Promote"), wxTRANSLATE("Promotes list items"), "Promote", 0},
    {7044, wxTRANSLATE("&Demote"), wxTRANSLATE("Demotes list items"), "Demote", 0},
    {7045, wxTRANSLATE("&Renumber"), wxTRANSLATE("Renumbers list items"), "Renumber", 0},
    Separator,
    {7083, wxTRANSLATE("&Listify"), wxTRANSLATE("Adds list formatting using the bullet or number"), "Listify", 0},
    {7084, wxTRANSLATE("Delisti&fy"), wxTRANSLATE("Removes list formatting keeping the bullet or number"), "Delistify", 0},
    Separator,
    {7017, wxTRANSLATE("&Clear List Formatting"), wxTRANSLATE("Clears list formatting"), "Clear List Formatting", 0},
    Separator,
    {7011, wxTRANSLATE("&Bullets and Numbering..."), wxTRANSLATE("Edits bullet and numbering properties"), "Bullets and Numbering", 0},
};

// The fourth column is not marked for translation and is independent of the label: the first row
// reads "Build Table of Contents..." but is named "Rebuild Table of Contents". Rewording a label
// therefore leaves the command's name as it was.
const Row BookToolsRows[] = {
    {1260, wxTRANSLATE("B&uild Table of Contents...\tCtrl+Alt+O"), wxTRANSLATE("Rebuild the book's table of contents"), "Rebuild Table of Contents", 0},
    {4696, wxTRANSLATE("Help with &Print on Demand..."), wxTRANSLATE("Helps set up your project for print on demand"), "Print On Demand Wizard", 0},
    {4706, wxTRANSLATE("&Embed Fonts...\tShift+Alt+E"), wxTRANSLATE("Embeds a family of fonts into the project"), "Embed Fonts", 0},
    {4688, wxTRANSLATE("Bul&k Bookmark Management..."), wxTRANSLATE("Performs bulk bookmark insertion and removal"), "Bulk Bookmark Management", 0},
    Separator,
    {1266, wxTRANSLATE("Formatting &Cleanup..."), wxTRANSLATE("Performs style cleanup on the whole book"), "Formatting Cleanup", 0},
    {15617, wxTRANSLATE("&Apply Find and Replace Presets..."), wxTRANSLATE("Applies find and replace presets to the project."), "Apply Find and Replace Presets", 0},
};

// Begins with a Separator because AppendPreferenceItems adds the rows to a menu that its caller
// has already started.
const Row PreferenceRows[] = {
    Separator,
    {14004, wxTRANSLATE("&Mobile Preferences..."), wxTRANSLATE("Shows the mobile preferences editor"), "Mobile Preferences", 0},
    {4831, wxTRANSLATE("Customise &Toolbars..."), wxTRANSLATE("Allows you to customise the toolbars"), "Customise Toolbars", 0},
    {15710, wxTRANSLATE("Customise &Shortcuts...\tCtrl+."), wxTRANSLATE("Allows you to apply a secondary shortcut or customise shortcuts"), "Edit Shortcuts", 0},
    {4277, wxTRANSLATE("Set&up..."), wxTRANSLATE("Shows the Setup Wizard"), "Setup Wizard", 0},
    Separator,
    {4602, wxTRANSLATE("Pre&ferences...\tCtrl+T"), wxTRANSLATE("Shows the preferences editor"), "Preferences", 0},
};
// clang-format on

template <size_t N>
wxMenu* MenuOf(qbMenuCommandHelper& helper, const Row (&rows)[N], const wxString& category)
{
    // Belongs to the caller until it is appended to another menu, which then deletes it along with
    // itself.
    auto* menu = new wxMenu;
    // The table arrives as a reference to an array, so its length is deduced by the compiler;
    // adding a row needs no count to be changed elsewhere.
    AppendRows(menu, helper, rows, category, true);
    return menu;
}

// For the tables of the documents code, which come as a pointer with a count because the array's
// size is not known here.
wxMenu* MenuOf(qbMenuCommandHelper& helper, const qbEditorMenuRows::Table& table, const wxString& category)
{
    auto* menu = new wxMenu;
    AppendRows(menu, helper, table.rows, table.count, category, true);
    return menu;
}

} // namespace

// The frame is unnamed because it is not used; the parameter keeps the signature the same as that
// of the other menu builders.
wxMenu* CreateInsertMenu(qbMainFrame*, qbMenuCommandHelper& helper)
{
    auto* menu = new wxMenu;
    // Append hands the submenu over to this menu, so nothing is deleted here. The category repeats
    // the path in the menu, as in "Insert/Links".
    menu->Append(qbID_LINKS_SUBMENU, _("&Links"),
                 MenuOf(helper, qbEditorMenuRows::InsertLinks(), wxT("Insert/Links")));
    menu->Append(qbID_SYMBOLS_SUBMENU, _("&Symbols"),
                 MenuOf(helper, qbEditorMenuRows::InsertSymbols(), wxT("Insert/Symbols")));
    menu->Append(qbID_FIELDS_SUBMENU, _("&Fields"),
                 MenuOf(helper, qbEditorMenuRows::InsertFields(), wxT("Insert/Fields")));
    menu->Append(qbID_INSERT_SPEECH_SUBMENU, _("&Speech"),
                 MenuOf(helper, qbEditorMenuRows::InsertSpeech(), wxT("Insert/Speech")));
    // Added by hand, whereas the Format menu gets its divider from the first row of FormatRows.
    menu->AppendSeparator();
    const qbEditorMenuRows::Table objects = qbEditorMenuRows::InsertObjects();
    // These rows go straight into the Insert menu and not into a submenu, so their category has no
    // second part.
    AppendRows(menu, helper, objects.rows, objects.count, wxT("Insert"), true);
    return menu;
}

wxMenu* CreateSpeechMenu(qbMainFrame*, qbMenuCommandHelper& helper)
{
    // The only commands filed under a translated category.
    return MenuOf(helper, SpeechRows, _("Book"));
}

wxMenu* CreateTextMenu(qbMainFrame*, qbMenuCommandHelper& helper)
{
    // The rows are kept with the editor's own tables in qbEditorMenuRows, so a change to the text
    // commands is made there.
    return MenuOf(helper, qbEditorMenuRows::Text(), wxT("Format/Text"));
}

wxMenu* CreateSpacingMenu(qbMainFrame*, qbMenuCommandHelper& helper)
{
    // The category is a fixed string without a translation lookup, so it is the same in each
    // language; the same goes for the other "Format/" categories.
    return MenuOf(helper, SpacingRows, wxT("Format/Spacing"));
}

wxMenu* CreateAlignMenu(qbMainFrame*, qbMenuCommandHelper& helper)
{
    return MenuOf(helper, AlignRows, wxT("Format/Align"));
}

wxMenu* CreateListMenu(qbMainFrame*, qbMenuCommandHelper& helper)
{
    return MenuOf(helper, ListRows, wxT("Format/List"));
}

wxMenu* CreateTableMenu(qbMainFrame*, qbMenuCommandHelper& helper)
{
    return MenuOf(helper, qbEditorMenuRows::TableCommands(), wxT("Format/Table"));
}

wxMenu* CreateBookToolsMenu(qbMainFrame*, qbMenuCommandHelper& helper)
{
    return MenuOf(helper, BookToolsRows, wxT("Format/Book"));
}

wxMenu* CreateFormatMenu(qbMainFrame* frame, qbMenuCommandHelper& helper)
{
    // The table commands are collected first although their submenu comes fifth.
    wxMenu* table = CreateTableMenu(frame, helper);
    // Each Append below finishes before the next starts, so the helper receives the commands in
    // this order: table, text, spacing, align, list, book, the Format rows and last the style
    // rows. Moving a line changes that order as well as the menu.
    auto* menu = new wxMenu;
    menu->Append(qbID_TEXT_SUBMENU, _("Te&xt"), CreateTextMenu(frame, helper));
    menu->Append(qbID_SPACING_SUBMENU, _("&Spacing"), CreateSpacingMenu(frame, helper));
    menu->Append(qbID_ALIGN_SUBMENU, _("&Align"), CreateAlignMenu(frame, helper));
    menu->Append(qbID_LIST_SUBMENU, _("&List"), CreateListMenu(frame, helper));
    // Until this point no menu owns the table submenu; a return added above would leak it.
    menu->Append(qbID_TABLE_SUBMENU, _("&Table"), table);
    menu->Append(qbID_BOOK_TOOLS_SUBMENU, _("&Book"), CreateBookToolsMenu(frame, helper));
    AppendRows(menu, helper, FormatRows, wxT("Format"), true);
    auto* styles = new wxMenu;
    AppendRows(styles, helper, EditStylesRows, wxString(), true);
    // Comes after the rows so that the submenu stands directly below "Styles...", the last of
    // them.
    menu->Append(qbID_EDIT_STYLES_SUBMENU, _("&Edit Styles"), styles);
    return menu;
}

void AppendPreferenceItems(wxMenu* menu, qbMenuCommandHelper& helper)
{
    // Adds to the caller's menu and creates none. The commands are filed under "View", although
    // their table stands among those of the Format menu.
    AppendRows(menu, helper, PreferenceRows, wxT("View"), true);
}
