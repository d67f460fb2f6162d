#pragma once

// The program's editor window of rich-text documents: the document container answering with the
// program's settings. Text documents, book sections and the page editors derive from it and make
// their editing control.

#include "richtextutils/tsRichTextDocumentView.h"

#include <functional>
#include <utility>
#include <vector>

struct qbUserShortcut;
class qbCodeFormatterDialog;
class wxMenu;

class qbRichTextEditorContainerWindow : public tsRichTextDocumentContainerWindow
{
public:
    // Binds the link command over the general container's plain one.
    qbRichTextEditorContainerWindow();
    ~qbRichTextEditorContainerWindow() override;

    // The settings of the project manager, else the toolkit's current configuration.
    wxConfigBase* GetConfig() override;
    // The user's width and fill of editing windows, as the application keeps them.
    void ConfigureEditorCtrl(wxRichTextCtrl* ctrl) override;
    // The narrowest an editor is made whatever width is asked for: a window that cannot be typed
    // in helps nobody.
    static const int MinRestrictedWidth = 200;

    // Copied text goes to other programs as HTML too, unless the advanced setting "Copy HTML" is off.
    void AddClipboardFormats(wxDataObjectComposite* dataObject, wxRichTextObject* object,
                             wxRichTextStyleSheet* styleSheet, wxRichTextCtrl* ctrl = nullptr) override;
    // Links of pasted text to bookmarks it brought along lead to those bookmarks in this document.
    void PrepareForPaste(wxRichTextParagraphLayoutBox* pasted, wxRichTextCtrl* ctrl) override;

    // Off in the editor of a note's own text: a footnote cannot hold another.
    bool GetNotesAllowed() const { return m_notesAllowed; }
    void SetNotesAllowed(bool allowed) { m_notesAllowed = allowed; }

protected:
    // Whether the commands that put something into the text may run.
    bool CanInsert() const;
    // Inserts the project's object of that tag name at the caret or round the selection; nothing
    // without a project or such an object.
    void InsertProjectObject(const wxString& key);

public:
    // Opens the project properties at the Styles page with the list of the kind (1 paragraph, 2
    // character, 3 list, 4 box) and the style of that kind at the caret chosen. False without a
    // writable project.
    bool EditStylesOfKind(int kind);
    // Format > Edit Styles > Link, Sequence, Outline and Page by their command ids: the project's data
    // in its dialog, one undo step after OK. True when the project changed.
    bool EditProjectStyleData(int id);

    // Asks for a caption and puts its paragraph, numbered by a sequence field of the chosen category,
    // above or below the caret paragraph. False when nothing was inserted.
    bool InsertCaption();

    // Insert > Code: when a code style is missing, `askAddStyles` answers wxID_YES (add the
    // default ones, a project step "Styles"), wxID_NO or wxID_CANCEL (nothing happens); `show`
    // runs the Format Code dialog and gives its result, the code being in the text after OK.
    // Settings changed there are kept in the project as one undo step. True after OK.
    bool FormatCode(const std::function<int()>& askAddStyles, const std::function<int(qbCodeFormatterDialog&)>& show);

protected:
    void OnInsertFootnote(wxCommandEvent& event);
    // Speech object, pause and pronunciation by the command's id.
    void OnInsertSpeechMarkup(wxCommandEvent& event);
    void OnUpdateInsertPronunciation(wxUpdateUIEvent& event);
    void OnInsertIndexEntry(wxCommandEvent& event);
    void OnInsertNonBreakingSpace(wxCommandEvent& event);
    void OnInsertNonBreakingHyphen(wxCommandEvent& event);
    void OnInsertHorizontalRule(wxCommandEvent& event);
    void OnInsertHTMLObject(wxCommandEvent& event);
    void OnInsertMediaObject(wxCommandEvent& event);
    void OnInsertDrawing(wxCommandEvent& event);
    void OnUpdateInsertDrawing(wxUpdateUIEvent& event);
    // Fields and markers: the project's object whose tag name the command names.
    void OnInsertFieldOfType(wxCommandEvent& event);
    // A new field of a kind chosen in the field dialog.
    void OnInsertField(wxCommandEvent& event);
    void OnInsertCaption(wxCommandEvent& event);
    // From the context menu: a caption by the picture or table it was opened on.
    void OnInsertCaptionForObject(wxCommandEvent& event);
    void OnUpdateInsertCaption(wxUpdateUIEvent& event);
    void OnInsertWordBreak(wxCommandEvent& event);
    // The object chosen from the project's list of objects.
    void OnInsertObject(wxCommandEvent& event);
    void OnUpdateInsertFieldOfType(wxUpdateUIEvent& event);
    void OnUpdateInsertWordBreak(wxUpdateUIEvent& event);
    void OnPasteSpecial(wxCommandEvent& event);
    // Another document's text and styles at the caret.
    void OnInsertDocument(wxCommandEvent& event);
    // The properties of the object the control's context menu was opened on.
    void OnObjectProperties(wxCommandEvent& event);
    void OnUpdateObjectProperties(wxUpdateUIEvent& event);
    void OnUpdatePasteSpecial(wxUpdateUIEvent& event);
    void OnUpdateInsertFootnote(wxUpdateUIEvent& event);
    void OnUpdateInsert(wxUpdateUIEvent& event);
    void OnUpdateInsertWithProject(wxUpdateUIEvent& event);
    // Format > Edit Styles > Paragraph, Character, List and Box.
    void OnEditStyles(wxCommandEvent& event);
    void OnEditProjectStyleData(wxCommandEvent& event);
    void OnUpdateEditStyles(wxUpdateUIEvent& event);

    // The four case commands: the id picks lower (14050), upper, title or sentence case of the selection.
    void ChangeCase(wxCommandEvent& event);
    void OnLowerCase(wxCommandEvent& event) { ChangeCase(event); }
    void OnUpperCase(wxCommandEvent& event) { ChangeCase(event); }
    void OnTitleCase(wxCommandEvent& event) { ChangeCase(event); }
    void OnSentenceCase(wxCommandEvent& event) { ChangeCase(event); }
    void OnUpdateChangeCase(wxUpdateUIEvent& event);
    // The text box the context menu was opened in gives way to its paragraphs.
    void OnRemoveBox(wxCommandEvent& event);
    void OnUpdateEditable(wxUpdateUIEvent& event);
    // List formatting off the selection's paragraphs, their bullets and numbers kept as text.
    void OnDelistify(wxCommandEvent& event);
    void OnDropCaps(wxCommandEvent& event);
    void OnFormatCode(wxCommandEvent& event);
    void OnUpdateFormatCode(wxUpdateUIEvent& event);
    // List formatting on the selection's paragraphs from their bullets or numbers typed as text.
    void OnListify(wxCommandEvent& event);
    void OnUpdateDropCaps(wxUpdateUIEvent& event);
    // A web or internal link on the selection, or the address written as a link at the caret.
    void OnInsertURL(wxCommandEvent& event);
    // The bookmark selector over the project's sections: the chosen section and bookmark become the
    // selection's link, or a linked title at the caret.
    void OnInsertPageLink(wxCommandEvent& event);
    // A bookmark on the selection's link, or a bookmark object at the caret.
    void OnInsertBookmark(wxCommandEvent& event);
    void OnUpdateInsertBookmark(wxUpdateUIEvent& event);

    // The favourite commands and styles in a pop-up menu; without any, an offer to edit shortcuts.
    void OnFavourites(wxCommandEvent& event);
    void OnUpdateFavourites(wxUpdateUIEvent& event);
    void OnEditFavourites(wxCommandEvent& event);
    void OnCustomiseShortcuts(wxCommandEvent& event);
    // Every menu command comes here after the window's own: a user shortcut's (negative) id runs
    // the shortcut; anything else goes on.
    void OnShortcutCommand(wxCommandEvent& event);

public:
    // The favourites, a separator and "Edit Favourites..."; false, and nothing added, without
    // favourites. The menu ids reserved for shortcuts stay paired with their commands until the
    // next menu or ForgetFavouriteMenuIds.
    bool MakeFavouritesMenu(wxMenu* menu);
    void ForgetFavouriteMenuIds();
    // The command a favourites menu item stands for: its own id unless one was reserved for it.
    int FavouriteCommandId(int menuId) const;
    // The shortcut id a menu command stands for.
    static int ShortcutCommandId(int menuId);
    // Replaces the selection by the symbol, in the symbol's font when it names one: one undo step.
    bool TypeSymbolShortcut(const qbUserShortcut& shortcut);
    // A style shortcut applies its style of the control's sheet (a missing style is reported); an
    // object shortcut inserts the project's object of that name.
    bool RunProjectShortcut(const qbUserShortcut& shortcut);

private:
    bool m_notesAllowed = true;
    // The picture beside the editor, read again only when another is chosen.
    wxString m_fillBitmapPath;
    // Reserved menu ids of the favourites menu and the shortcut ids they stand for.
    std::vector<std::pair<int, int>> m_favouriteMenuIds;

    wxDECLARE_ABSTRACT_CLASS(qbRichTextEditorContainerWindow);
    wxDECLARE_EVENT_TABLE();
};
