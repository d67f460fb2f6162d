#pragma once

// Text documents on screen: the view that ties a text document to its editor window, the editor
// window itself and the template that makes both, including documents made from the clipboard.

#include "documents/qbRichTextEditorContainerWindow.h"
#include "richtextutils/tsRichTextDocument.h"

class qbRichTextScrap;

// Command ids of the view, shared with the main menu; the document properties command is the
// module's (qbID_DOCUMENT_PROPERTIES).
enum
{
    qbID_MERGE_PARAGRAPHS = 1556,
    qbID_BULK_BOOKMARK_MANAGEMENT = 4688
};

class qbRichTextScrapContainerWindow : public qbRichTextEditorContainerWindow
{
public:
    qbRichTextScrapContainerWindow() = default;

    // Creates the window and its editing control.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE);
    bool CreateEditorCtrl() override;
    // The shown document's sheet, or none.
    wxRichTextStyleSheet* GetStyleSheet() override { return GetDocumentStyleSheet(); }

protected:
    void OnUpdateDocumentProperties(wxUpdateUIEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(qbRichTextScrapContainerWindow);
    wxDECLARE_EVENT_TABLE();
};

class qbRichTextScrapView : public tsRichTextDocumentView
{
public:
    explicit qbRichTextScrapView(const wxString& viewName = wxT("Text view"));
    ~qbRichTextScrapView() override;

    bool CreateWindow(wxWindow* parent) override;
    // The main window's editor palette follows the activated view.
    bool Activate() override;
    // A closed view lets go of the palettes attached to it.
    bool Close(int flags) override;

    // Joins the paragraphs the selection touches, each former break becoming one space.
    bool MergeParagraphs();

protected:
    // Makes the editor window of this kind of document.
    virtual qbRichTextScrapContainerWindow* MakeContainerWindow(wxWindow* parent);

    void OnMergeParagraphs(wxCommandEvent& event);
    void OnUpdateMergeParagraphs(wxUpdateUIEvent& event);
    // Asks what to remove and add, changes the shown document and reports what it did.
    void OnBulkBookmarkManagement(wxCommandEvent& event);
    void OnUpdateBulkBookmarkManagement(wxUpdateUIEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(qbRichTextScrapView);
    wxDECLARE_EVENT_TABLE();
};

class qbRichTextScrapTemplate : public tsRichTextDocumentTemplate
{
public:
    qbRichTextScrapTemplate();

    // A new text document under the parent from the clipboard's content; null when nothing could
    // be pasted or the document could not be made.
    tsDocument* NewDocumentFromClipboard(tsDocument* parent);
    tsDocument* CreateDocumentFromClipboard(tsDocument* target) override { return NewDocumentFromClipboard(target); }

    // The title of a document made from pasted text: its first line, trimmed, at most 50 characters
    // and then "...", or "Unnamed".
    static wxString TitleFromPastedText(const wxString& text);

private:
    wxDECLARE_CLASS(qbRichTextScrapTemplate);
};
