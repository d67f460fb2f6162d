#pragma once

// The lists of a preset library: its presets and its exceptions as HTML rows, and the choice of the
// library a preset list shows. The lists keep no copy of the library: they look it up by the names
// of its collection and itself each time, so a library deleted or renamed meanwhile shows nothing.

#include "ui/wxHtmlListBoxEx.h"

#include <wx/choice.h>

class wxRichTextAdvancedFindPresetCollectionSource;
class wxRichTextAdvancedFindPresetLibrary;

class wxRichTextAdvancedFindPresetListBox : public wxHtmlListBoxEx
{
public:
    wxRichTextAdvancedFindPresetListBox(wxWindow* parent, wxWindowID id = wxID_ANY,
                                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                        long style = 0);

    // The shown library; none without a source or with either name empty or unknown.
    virtual wxRichTextAdvancedFindPresetLibrary* GetLibrary() const;
    // The row count from the library, every row drawn again.
    virtual void RefreshList();

    void SetSource(wxRichTextAdvancedFindPresetCollectionSource* source) { m_source = source; }
    wxRichTextAdvancedFindPresetCollectionSource* GetSource() const { return m_source; }
    void SetCollectionName(const wxString& name) { m_collectionName = name; }
    const wxString& GetCollectionName() const { return m_collectionName; }
    void SetLibraryName(const wxString& name) { m_libraryName = name; }
    const wxString& GetLibraryName() const { return m_libraryName; }
    // Takes effect at the next RefreshList.
    void SetShowDetails(bool show) { m_showDetails = show; }
    bool GetShowDetails() const { return m_showDetails; }

    wxString OnGetItem(size_t n) const override;

private:
    wxRichTextAdvancedFindPresetCollectionSource* m_source = nullptr;
    wxString m_collectionName;
    wxString m_libraryName;
    bool m_showDetails = false;

    wxDECLARE_CLASS(wxRichTextAdvancedFindPresetListBox);
};

class wxRichTextAdvancedFindExceptionListBox : public wxRichTextAdvancedFindPresetListBox
{
public:
    using wxRichTextAdvancedFindPresetListBox::wxRichTextAdvancedFindPresetListBox;

    void RefreshList() override;
    wxString OnGetItem(size_t n) const override;

    wxDECLARE_CLASS(wxRichTextAdvancedFindExceptionListBox);
};

class wxRichTextAdvancedFindPresetLibraryChoice : public wxChoice
{
public:
    wxRichTextAdvancedFindPresetLibraryChoice(wxWindow* parent, wxWindowID id = wxID_ANY,
                                              const wxPoint& pos = wxDefaultPosition,
                                              const wxSize& size = wxDefaultSize,
                                              const wxArrayString& choices = wxArrayString(), long style = 0);

    void SetPresetList(wxRichTextAdvancedFindPresetListBox* list) { m_list = list; }
    wxRichTextAdvancedFindPresetListBox* GetPresetList() const { return m_list; }

    // Every library of every collection, then the list's library chosen again (the first when it is
    // gone; with no library at all the choice stays empty and the list as it was).
    void RefreshLibraries();
    // The library of that number in the row of all libraries becomes the list's.
    void SelectLibrary(int flat);

private:
    wxRichTextAdvancedFindPresetListBox* m_list = nullptr;
    bool m_selecting = false;

    wxDECLARE_CLASS(wxRichTextAdvancedFindPresetLibraryChoice);
};
