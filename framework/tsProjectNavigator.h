#pragma once

// The navigator: every open project as a tree of its documents. The project manager talks to it
// only through tsProjectNavigator; tsProjectNavigatorTree shows the entries in a tsTreeCtrl.

#include <wx/event.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/treebase.h>

#include <vector>

class tsDocument;
class tsNavigatorItem;
class tsTreeCtrl;
class tsView;
class wxMouseEvent;
class wxWindow;

// An entry that is not a document of its own but belongs to one.
class tsCustomNavigatorData : public wxEvtHandler
{
public:
    tsCustomNavigatorData() = default;

    virtual wxString GetLabel() const = 0;
    // May be empty: the image index is used then.
    virtual wxString GetIconName() const = 0;
    virtual int GetImageIndex() const = 0;
    virtual bool IsBold() const = 0;
    virtual bool ShowInView(tsView* view) = 0;
    virtual bool ShowContextMenu(tsView* view, wxMouseEvent& event) = 0;

    tsNavigatorItem* GetNavigatorItem() const { return m_navigatorItem; }
    void SetNavigatorItem(tsNavigatorItem* item) { m_navigatorItem = item; }

private:
    tsNavigatorItem* m_navigatorItem = nullptr;

    wxDECLARE_ABSTRACT_CLASS(tsCustomNavigatorData);
};

class tsNavigatorItem : public wxObject
{
public:
    // The item owns the object, never the document.
    explicit tsNavigatorItem(tsDocument* document = nullptr, tsCustomNavigatorData* object = nullptr)
        : m_document(document), m_object(object)
    {
    }
    ~tsNavigatorItem() override;

    tsNavigatorItem(const tsNavigatorItem&) = delete;
    tsNavigatorItem& operator=(const tsNavigatorItem&) = delete;

    tsDocument* GetDocument() const { return m_document; }
    tsCustomNavigatorData* GetObject() const { return m_object; }

private:
    tsDocument* m_document;
    tsCustomNavigatorData* m_object;

    wxDECLARE_ABSTRACT_CLASS(tsNavigatorItem);
};

class tsNavigatorItemTree : public tsNavigatorItem
{
public:
    explicit tsNavigatorItemTree(tsDocument* document = nullptr, tsCustomNavigatorData* object = nullptr)
        : tsNavigatorItem(document, object)
    {
    }

    const wxTreeItemId& GetTreeItemId() const { return m_treeItemId; }
    void SetTreeItemId(const wxTreeItemId& id) { m_treeItemId = id; }

private:
    wxTreeItemId m_treeItemId;

    wxDECLARE_ABSTRACT_CLASS(tsNavigatorItemTree);
};

// What each tree item carries; it owns the navigator item.
class tsTreeData : public wxTreeItemData
{
public:
    tsTreeData(tsDocument* document, tsNavigatorItemTree* item) : m_document(document), m_item(item) {}
    ~tsTreeData() override;

    tsTreeData(const tsTreeData&) = delete;
    tsTreeData& operator=(const tsTreeData&) = delete;

    tsDocument* GetDocument() const { return m_document; }
    tsNavigatorItemTree* GetItem() const { return m_item; }

private:
    tsDocument* m_document;
    tsNavigatorItemTree* m_item;
};

using tsNavigatorItemList = std::vector<tsNavigatorItem*>;

// The document's entry when its link is a tree entry; null otherwise.
tsNavigatorItemTree* GetDocumentNavigatorItem(const tsDocument* document);

class tsProjectNavigator : public wxObject
{
public:
    tsProjectNavigator() = default;

    virtual wxWindow* CreateControl(wxWindow* parent) = 0;
    virtual bool AddDocument(tsDocument* document, tsDocument* parent) = 0;
    virtual tsNavigatorItem* AddObjectItem(tsDocument* document, tsCustomNavigatorData* object,
                                           tsNavigatorItem* parent, tsNavigatorItem* sibling, bool after) = 0;
    // Mode 1 answers the document that opens for the selection.
    virtual tsDocument* GetSelectedDocument(int mode) = 0;
    virtual bool SelectDocument(tsDocument* document);
    virtual bool EnsureDocumentVisible(tsDocument* document);
    // Depth -1 means every level; 0 does nothing.
    virtual bool ExpandDocument(tsDocument* document, int depth) = 0;
    virtual bool RefreshDocument(tsDocument* document) = 0;
    virtual bool ClearSelection() = 0;
    virtual tsNavigatorItem* GetSelectedItem() = 0;
    virtual bool RemoveItem(tsNavigatorItem* item) = 0;
    virtual bool RemoveAllItems() = 0;
    virtual bool SelectItem(tsNavigatorItem* item) = 0;
    virtual bool ExpandItem(tsNavigatorItem* item) = 0;
    virtual bool IsItemExpanded(tsNavigatorItem* item) = 0;
    virtual bool RefreshItem(tsNavigatorItem* item) = 0;
    virtual bool RefreshItemBranch(tsNavigatorItem* item);
    virtual bool EnsureItemVisible(tsNavigatorItem* item) = 0;
    virtual tsNavigatorItem* GetParentItem(tsNavigatorItem* item) = 0;
    virtual tsNavigatorItemList GetChildItems(tsNavigatorItem* item) = 0;
    virtual size_t GetDescendantCount(tsNavigatorItem* item) = 0;
    virtual void RefreshControl() = 0;
    virtual void SendMouseEventToViews(wxMouseEvent& event) = 0;
    virtual void SetSelectionHandlingSuppressed(bool suppressed) = 0;

    wxWindow* GetControl() const { return m_control; }

protected:
    wxWindow* m_control = nullptr;

    wxDECLARE_ABSTRACT_CLASS(tsProjectNavigator);
};

class tsProjectNavigatorTree : public tsProjectNavigator
{
public:
    tsProjectNavigatorTree() = default;
    ~tsProjectNavigatorTree() override;

    wxWindow* CreateControl(wxWindow* parent) override;
    bool AddDocument(tsDocument* document, tsDocument* parent) override;
    tsNavigatorItem* AddObjectItem(tsDocument* document, tsCustomNavigatorData* object,
                                   tsNavigatorItem* parent, tsNavigatorItem* sibling, bool after) override;
    tsDocument* GetSelectedDocument(int mode) override;
    bool ExpandDocument(tsDocument* document, int depth) override;
    bool RefreshDocument(tsDocument* document) override;
    bool ClearSelection() override;
    tsNavigatorItem* GetSelectedItem() override;
    bool RemoveItem(tsNavigatorItem* item) override;
    bool RemoveAllItems() override;
    bool SelectItem(tsNavigatorItem* item) override;
    bool ExpandItem(tsNavigatorItem* item) override;
    bool IsItemExpanded(tsNavigatorItem* item) override;
    bool RefreshItem(tsNavigatorItem* item) override;
    bool EnsureItemVisible(tsNavigatorItem* item) override;
    tsNavigatorItem* GetParentItem(tsNavigatorItem* item) override;
    tsNavigatorItemList GetChildItems(tsNavigatorItem* item) override;
    size_t GetDescendantCount(tsNavigatorItem* item) override;
    void RefreshControl() override;
    void SendMouseEventToViews(wxMouseEvent& event) override;
    void SetSelectionHandlingSuppressed(bool suppressed) override;

    // Null before CreateControl and after the control has been destroyed.
    tsTreeCtrl* GetTreeCtrl() const;
    // The control tells the navigator it is going away.
    void OnControlDestroyed();

private:
    // The item's tree id when it is a tree entry with an id that the control shows; else invalid.
    wxTreeItemId TreeIdOf(tsNavigatorItem* item) const;
    int DocumentImage(const tsDocument* document) const;
    int ObjectImage(const tsCustomNavigatorData* object) const;

    wxDECLARE_DYNAMIC_CLASS(tsProjectNavigatorTree);
};
