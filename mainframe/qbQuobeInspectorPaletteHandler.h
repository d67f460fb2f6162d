#pragma once

// The program's inspector views of what is wrong with the book, and where: formatting in use,
// misspelt words, the writer's custom checks, citations and pictures, for the document in front or
// for every document of the project. Choosing an item opens its section with its place selected.

#include "mainframe/qbInspectorItemBuilders.h"
#include "richtextutils/wxRichTextInspectorItems.h"

#include <functional>
#include <memory>
#include <vector>

class qbCustomChecking;
class qbMySpellInterface;
class qbProject;
class wxDialog;
class wxRichTextContentReadStore;
class wxSpellCheckEngineInterface;

class qbQuobeInspectorPaletteHandler : public wxRichTextInspectorHandler
{
public:
    explicit qbQuobeInspectorPaletteHandler(const wxString& name = wxT("objects"));
    ~qbQuobeInspectorPaletteHandler() override;

    // The registered handler, registering it the first time.
    static qbQuobeInspectorPaletteHandler& Get();

    // The application's spelling engine, installed at start-up; without one the spelling view is empty.
    static void SetSpellingEngine(wxSpellCheckEngineInterface* engine);
    static wxSpellCheckEngineInterface* GetSpellingEngine();
    // The "Inspector/ShowDocumentTitles" setting, given by the application.
    static void SetShowDocumentTitles(bool on);
    // Where an added word goes ("Misc/SpellCheckExceptionsMode": 0 ask, 1 the project's list, else
    // the personal dictionary), asked of the application when a word is added.
    static void SetSpellingExceptionsMode(std::function<int()> mode);
    // What shows the replacement dialog of the "replace" action; tests answer it themselves. None puts
    // the modal run back.
    static void SetReplacementDialogRunner(std::function<int(wxDialog&)> runner);

    // An action on the item of the key in the spelling or custom-checking view: "ignore" the word,
    // "add" it to a dictionary, "replace" it in the text, or "editfootnote" (open the note that holds
    // it). False when nothing was done.
    bool DoSpellingAction(wxRichTextInspectorPalettePanel* panel, wxRichTextInspectorPaletteList& items,
                          wxRichTextCtrl* control, const wxString& view, const wxString& verb,
                          const wxString& key, const wxString& word);
    // A link target "scheme:verb,key,word" (the word may hold commas).
    bool DoSpellingLinkAction(wxRichTextInspectorPalettePanel* panel, wxRichTextInspectorPaletteList& items,
                              wxRichTextCtrl* control, const wxString& view, const wxString& target);
    // Replaces the listed word with the replacement in its editor, as one undo step; the positions
    // of the later items of its text move with it. False, with a message, when the text there is no
    // longer the word.
    bool ReplaceSpellingItem(wxRichTextInspectorPalettePanel* panel, wxRichTextInspectorPaletteList& items,
                             size_t index, const wxString& replacement);

    std::vector<qbInspectorFormattingOption>& GetFormattingOptions() { return m_formattingOptions; }

    bool HandlesView(const wxString& view) const override;
    void GetViews(wxArrayString& names, wxArrayString& titles) const override;
    bool NumbersItems(const wxString& view) const override;
    bool HasCheckList(const wxString& view) const override;
    // The custom checking view's details panel, with its Exception and Preset buttons.
    bool HasPage(const wxString& view) const override;
    bool CreatePage(const wxString& view, wxWindow* pageBook) override;
    bool UpdatePage(const wxString& view, wxRichTextInspectorPalettePanel* panel) override;
    bool FillCheckList(const wxString& view, wxCheckListBox* checkList) override;
    bool OnCheckToggled(const wxString& view, wxCheckListBox* checkList, int row, bool checked) override;
    wxString GetDescription(int documentId) const override;
    int GetHelpTopic(const wxString& view) const override;
    void Prepare(wxRichTextInspectorPalettePanel* panel, const wxString& view) override;
    bool FillItems(wxRichTextInspectorPalettePanel* panel, const wxString& view, wxRichTextInspectorPaletteList& items,
                   wxRichTextBuffer* buffer, int documentId, int textUnit) override;
    bool FillAllDocuments(wxRichTextInspectorPalettePanel* panel, const wxString& view,
                          wxRichTextInspectorPaletteList& items, int documentId) override;
    bool RefillDocument(wxRichTextInspectorPalettePanel* panel, const wxString& view,
                        wxRichTextInspectorPaletteList& items, int documentId) override;
    bool GoToItem(const wxString& view, wxRichTextInspectorPaletteList& items, wxRichTextInspectorPaletteItem& item,
                  wxRichTextInspectorPalettePanel* panel, wxRichTextCtrl* control) override;
    bool ActivateItem(const wxString& view, wxRichTextInspectorPaletteList& items,
                      wxRichTextInspectorPaletteItem& item, wxRichTextInspectorPalettePanel* panel,
                      wxRichTextCtrl* control) override;
    bool OnLinkClicked(wxRichTextInspectorPalettePanel* panel, wxRichTextInspectorPaletteList& items,
                       wxRichTextCtrl* control, const wxString& view, const wxString& target) override;
    bool ShowItemMenu(wxRichTextInspectorPalettePanel*, const wxString&, int, const wxPoint&) override
    {
        return false;
    }

    // One content of one document; what FillItems and FillAllDocuments run for each.
    void GatherItems(const wxString& view, wxRichTextInspectorPaletteList& items,
                     wxRichTextParagraphLayoutBox* container, int documentId, int unit);

protected:
    // The project whose documents are inspected: the current one.
    virtual qbProject* GetProject() const;

private:
    // Takes every item of the word out of the list; the item at the index is selected after.
    void RemoveWordItems(wxRichTextInspectorPalettePanel* panel, wxRichTextInspectorPaletteList& items,
                         const wxString& word, int index);
    // The custom checks as the selection of the project's configuration (or the user's override)
    // names them; none when nothing is selected.
    void PrepareCustomChecking();

    std::vector<qbInspectorFormattingOption> m_formattingOptions;
    std::unique_ptr<qbCustomChecking> m_checking;
    qbSpellingAnswers m_spellingAnswers;
    // The notes' contents read by earlier refreshes, found by their stored text.
    std::unique_ptr<wxRichTextContentReadStore> m_notesRead;
};
