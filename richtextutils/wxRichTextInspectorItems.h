#pragma once

// What the inspector panel shows without making it itself: the item record and list, an item's HTML,
// the key that finds an item again after a rebuild, numbered items, and the handlers that fill the
// lists of their views, kept in a registry for the life of the program.

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxCheckListBox;
class wxMenu;
class wxRichTextBuffer;
class wxRichTextCtrl;
class wxWindow;
class wxRichTextInspectorPalettePanel;

class wxRichTextInspectorPaletteItem : public wxObject
{
public:
    // Text modes.
    enum
    {
        EscapeUnlessHtml = 0,
        AlwaysEscape = 1,
        // A bit: the second line is shown whole.
        KeepSecondLineWhole = 4
    };

    explicit wxRichTextInspectorPaletteItem(const wxString& text = wxString()) : m_text(text) {}

    wxString m_tag;
    wxString m_text;
    wxString m_key;
    wxString m_projectReference;
    wxString m_html;
    wxString m_data1;
    wxString m_data2;
    wxString m_data3;
    wxString m_data4;
    wxString m_secondLine;
    wxString m_thirdLine;
    // "%NUM%" stands for the item's number.
    wxString m_numberTemplate;
    int m_documentId = -1;
    int m_index = 0;
    // (-1, -1) for none.
    long m_rangeStart = -1;
    long m_rangeEnd = -1;
    long m_secondRangeStart = -1;
    long m_secondRangeEnd = -1;
    int m_textMode = EscapeUnlessHtml;
    int m_textUnit = 0;
    // Child indexes from a container down to the item's object, outermost first.
    std::vector<int> m_objectPath;
    // The text box within its buffer.
    std::vector<int> m_secondObjectPath;
};

class wxRichTextInspectorPaletteList : public wxObject
{
public:
    wxRichTextInspectorPaletteList() = default;
    wxRichTextInspectorPaletteList(const wxRichTextInspectorPaletteList& other) : wxObject() { *this = other; }
    wxRichTextInspectorPaletteList& operator=(const wxRichTextInspectorPaletteList& other);

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    wxRichTextInspectorPaletteItem* operator[](size_t index) const { return m_items[index].get(); }
    void Clear()
    {
        m_items.clear();
        m_spare.clear();
    }
    // Empties the list but keeps its items aside, for AddBlank to hand out again: a listing of a
    // book refilled with tens of thousands of items spares making and freeing each of them and its
    // texts. ReleaseSpare lets go of those not handed out again.
    void ClearKeepingItems();
    void ReleaseSpare() { m_spare.clear(); }
    // A blank item at the end (one kept aside, made blank, when there is one); answers it.
    wxRichTextInspectorPaletteItem* AddBlank();
    // A copy goes in; answers it.
    wxRichTextInspectorPaletteItem* Add(const wxRichTextInspectorPaletteItem& item);
    wxRichTextInspectorPaletteItem* Add(wxRichTextInspectorPaletteItem&& item);
    void RemoveAt(size_t index, size_t count = 1);
    // The count items from first on give way to the other list's items, which leaves it empty;
    // every item's index is its place afterwards.
    void Splice(size_t first, size_t count, wxRichTextInspectorPaletteList& from);
    // By text, case aside.
    void Sort();
    // -1 when no item's whole text or key is the one asked for.
    int FindByText(const wxString& text) const;
    int FindByKey(const wxString& key) const;

    const wxString& GetViewName() const { return m_viewName; }
    void SetViewName(const wxString& name) { m_viewName = name; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<wxRichTextInspectorPaletteItem>> m_items;
    // Items of an earlier listing, kept by ClearKeepingItems.
    std::vector<std::unique_ptr<wxRichTextInspectorPaletteItem>> m_spare;
    wxString m_viewName;
};

// The prefix, then "." and each number: the two numbers, the object path, the range when there is
// one, and the second path with the second range only when there is a second range.
wxString MakeInspectorItemKey(const wxString& prefix, int first, int second, const std::vector<int>& objectPath,
                              long rangeStart, long rangeEnd, const std::vector<int>& secondObjectPath = {},
                              long secondRangeStart = -1, long secondRangeEnd = -1);

// Supplies the lists of its views to the inspector panel; the panel owns nothing of the handler.
class wxRichTextInspectorHandler : public wxEvtHandler
{
public:
    explicit wxRichTextInspectorHandler(const wxString& name) : m_name(name) {}
    const wxString& GetName() const { return m_name; }

    virtual bool HandlesView(const wxString& view) const = 0;
    virtual void GetViews(wxArrayString& names, wxArrayString& titles) const = 0;
    virtual bool AutoSelectFirst(const wxString& view) const;
    virtual bool NumbersItems(const wxString& view) const;
    virtual bool HasHeader(const wxString& view) const;
    virtual bool FillHeader(const wxString& view, wxWindow* header);
    virtual bool HasCheckList(const wxString& view) const;
    virtual bool FillCheckList(const wxString& view, wxCheckListBox* checkList);
    virtual bool OnCheckToggled(const wxString& view, wxCheckListBox* checkList, int row, bool checked);
    virtual bool HasPage(const wxString& view) const;
    virtual bool CreatePage(const wxString& view, wxWindow* pageBook);
    virtual wxSize GetPageSize(const wxString& view, wxWindow* pageBook) const;
    virtual bool UpdatePage(const wxString& view, wxRichTextInspectorPalettePanel* panel);
    virtual wxString GetDescription(int documentId) const = 0;
    virtual int GetHelpTopic(const wxString& view) const = 0;
    virtual void Prepare(wxRichTextInspectorPalettePanel* panel, const wxString& view);
    virtual bool FillItems(wxRichTextInspectorPalettePanel* panel, const wxString& view,
                           wxRichTextInspectorPaletteList& items, wxRichTextBuffer* buffer, int documentId,
                           int textUnit) = 0;
    virtual bool FillAllDocuments(wxRichTextInspectorPalettePanel* panel, const wxString& view,
                                  wxRichTextInspectorPaletteList& items, int documentId) = 0;
    // In a listing of every document, gathers the one document's items again in their place;
    // false when it cannot, and the whole listing is gathered again.
    virtual bool RefillDocument(wxRichTextInspectorPalettePanel* panel, const wxString& view,
                                wxRichTextInspectorPaletteList& items, int documentId);
    virtual bool GoToItem(const wxString& view, wxRichTextInspectorPaletteList& items,
                          wxRichTextInspectorPaletteItem& item, wxRichTextInspectorPalettePanel* panel,
                          wxRichTextCtrl* control) = 0;
    virtual bool ActivateItem(const wxString& view, wxRichTextInspectorPaletteList& items,
                              wxRichTextInspectorPaletteItem& item, wxRichTextInspectorPalettePanel* panel,
                              wxRichTextCtrl* control) = 0;
    virtual bool PeriodicUpdate(const wxString& view, wxRichTextInspectorPaletteList& items,
                                wxRichTextInspectorPalettePanel* panel, wxRichTextCtrl* control);
    virtual bool OnLinkClicked(wxRichTextInspectorPalettePanel* panel, wxRichTextInspectorPaletteList& items,
                               wxRichTextCtrl* control, const wxString& view, const wxString& target);
    virtual bool ShowItemMenu(wxRichTextInspectorPalettePanel* panel, const wxString& view, int row,
                              const wxPoint& position) = 0;
    // Adds the scope commands to the options menu: one All Documents item, or Current Document, All
    // Documents and All Projects in the panel's three-way form.
    virtual void AddScopeMenuItems(wxMenu* menu, wxRichTextInspectorPalettePanel* panel, const wxString& view);
    // The options button's menu: the scope commands and Help, shown under the panel.
    virtual bool ShowOptionsMenu(wxRichTextInspectorPalettePanel* panel, const wxString& view);
    // Sets the item's HTML: its text, a grey second line and a red third line.
    virtual void MakeItemHtml(wxRichTextInspectorPaletteItem& item) const;

    // The registry owns its handlers, in the order they were added.
    static void AddHandler(wxRichTextInspectorHandler* handler);
    static void ClearHandlers();
    static const std::vector<std::unique_ptr<wxRichTextInspectorHandler>>& GetHandlers();

private:
    wxString m_name;
};

// The first registered handler that takes the view; null when none does.
wxRichTextInspectorHandler* FindInspectorHandler(const wxString& view);

// Items with a number template get it, numbered from 1 in list order, as their text; the HTML is
// made again only where the text changed.
void RenumberItems(wxRichTextInspectorPaletteList& items, const wxRichTextInspectorHandler& handler);
