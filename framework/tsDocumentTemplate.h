#pragma once

#include "framework/tsDescriptionTable.h"

#include <wx/gdicmn.h>
#include <wx/list.h>
#include <wx/object.h>
#include <wx/string.h>

class tsDocument;
class tsView;
class wxMenu;

// One kind of document: the classes that make its documents and views, the
// type name stored in every document's metadata, the names users see, its
// default file extension and the per-kind settings users can change.
class tsDocumentTemplate : public wxObject
{
public:
    enum
    {
        MaxDescriptions = tsDescriptionTable::MaxEntries
    };

    // How the undocked frame of the kind was last left.
    enum
    {
        UndockedNormal = 0,
        UndockedMinimised = 1,
        UndockedMaximised = 2,
        UndockedUnknown = 3
    };

    tsDocumentTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass, const wxString& description,
                       const wxString& typeName, const wxString& defaultExtension, bool userCreatable);
    ~tsDocumentTemplate() override = default;

    // Kinds that can turn clipboard contents into a document under the target
    // make one; the base makes none.
    virtual tsDocument* CreateDocumentFromClipboard(tsDocument* target);
    virtual bool CanCreateFromClipboard(tsDocument* target);
    // A new document when the extension is the default one, in any letter
    // case; an empty extension matches no kind.
    virtual tsDocument* CreateDocumentForExtension(const wxString& extension);
    // A new document of the kind, carrying this template and its type name;
    // none when the document class has no factory or makes no document.
    virtual tsDocument* CreateDocument();
    virtual tsDocument* CreateNewDocument();
    // None without a view class.
    virtual tsView* CreateView();
    virtual wxMenu* CreateContextMenu(tsDocument* document);
    virtual void FocusView(tsDocument* document);

    virtual int GetDescriptionCount() const;
    // Empty at or beyond the description count.
    virtual wxString GetDescription(int index) const;
    virtual wxString GetDefaultExtension() const;
    virtual wxString GetTypeName() const;
    virtual bool IsUserCreatable() const;
    // 3 (ask as the prompt-to-save setting says) for a document with stored
    // content, else 2 (never ask).
    virtual int GetSavePromptMode(tsDocument* document);
    virtual void SetTitleFollowsFilename(bool follows);
    virtual bool TitleFollowsFilename() const;
    virtual bool GetPromptToSave() const;
    virtual void SetPromptToSave(bool prompt);
    virtual bool GetKeepOutOfTabs() const;
    virtual void SetKeepOutOfTabs(bool keepOut);
    virtual bool GetUniqueTabs() const;
    virtual void SetUniqueTabs(bool unique);

    // Raises the count to index + 1 when needed; indexes outside the table
    // are ignored.
    void SetDescription(const wxString& text, int index);

    wxClassInfo* GetDocumentClass() const { return m_documentClass; }
    wxClassInfo* GetViewClass() const { return m_viewClass; }

    // x, y, width and height of the kind's last undocked frame; -1 when unknown.
    const wxRect& GetUndockedRect() const { return m_undockedRect; }
    void SetUndockedRect(const wxRect& rect) { m_undockedRect = rect; }
    int GetUndockedWindowState() const { return m_undockedWindowState; }
    void SetUndockedWindowState(int state) { m_undockedWindowState = state; }

private:
    wxClassInfo* m_documentClass;
    wxClassInfo* m_viewClass;
    wxString m_typeName;
    tsDescriptionTable m_descriptions;
    wxString m_defaultExtension;
    bool m_userCreatable;
    bool m_keepOutOfTabs = false;
    bool m_uniqueTabs = true;
    bool m_titleFollowsFilename = false;
    bool m_promptToSave = false;
    wxRect m_undockedRect{-1, -1, -1, -1};
    int m_undockedWindowState = UndockedUnknown;

    wxDECLARE_CLASS(tsDocumentTemplate);
    wxDECLARE_NO_COPY_CLASS(tsDocumentTemplate);
};

// Owns its templates only where its owner says so.
WX_DECLARE_LIST(tsDocumentTemplate, tsDocumentTemplateList);
