#pragma once

// Folder documents: documents that hold other documents. A thumbnail folder shows its children as
// pictures; a text folder also keeps a text of its own.

#include "framework/tsDocument.h"
#include "framework/wxImageCache.h"

#include <wx/gdicmn.h>

class tsFolderDocument : public tsDocument
{
public:
    explicit tsFolderDocument(const wxString& title = wxString());

    bool AcceptsChildren() const override { return true; }
    // Nothing to load, save or prompt for: saving only clears the modified state.
    bool HasStoredContent() const override { return false; }
    // Keeps this folder's id while documents are being moved; else the project's next id.
    tsDocument* Clone(tsProject* project) override;
    // The title as a level-2 heading.
    bool WriteHtmlHeading(wxTextOutputStream& stream) override;
    // A folder's page body is its heading alone.
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;
    wxString GetArtFileName() const override;

protected:
    // The id a copy of this document takes in the project.
    int IdForCopy(tsProject* project) const;

private:
    wxDECLARE_DYNAMIC_CLASS(tsFolderDocument);
};

class tsThumbnailFolderView;

// A folder whose view shows a page about the folder and its children, with a grid of thumbnails
// of those children that have pictures. Its image cache holds one picture per child, filed under
// the child's storage key; it lives in memory only and is rebuilt from the children's thumbnails.
class tsThumbnailFolderDocument : public tsFolderDocument
{
public:
    explicit tsThumbnailFolderDocument(const wxString& title = wxString());

    // The image cache is written only by kinds that store content; this one stores none.
    bool WriteContent(wxOutputStream& stream) override;
    bool ReadContent(wxInputStream& stream) override;
    // Always takes the project's next id, also while documents are being moved.
    tsDocument* Clone(tsProject* project) override;
    bool SaveProperties(wxVariantArray& properties) override;
    bool LoadProperty(const wxVariant& property) override;
    int FindText(const wxString& text, int start, int flags) override;
    // The page shows the title, so the view follows a change.
    bool RenameWithUndo(const wxString& title) override;
    wxString GetArtFileName() const override;
    void OnChildThumbnailChanged(tsDocument* child) override { UpdateChildThumbnail(child); }
    void RefreshThumbnails(int flags) override { SynchroniseThumbnails(flags != 0); }

    // Gives the child's picture a cache entry and the view's control an item for it.
    virtual void UpdateChildThumbnail(tsDocument* child);
    // Makes cache entries for children that have none and drops those of children that are gone;
    // with rebuild the view's thumbnails are made again when anything changed.
    virtual void SynchroniseThumbnails(bool rebuild);

    // The folder's page: built from the template's HTML when it has one, else the heading and
    // the list of children. The flag has no effect on the result.
    virtual wxString GetHTMLPage(int flag);
    virtual wxString GetHTMLHeading();
    // A line per child: its icon and a link "$n" to it. Titles are inserted as they are.
    virtual wxString GetHTMLChildren();

    // The document base's attributes, the thumbnail size and the vertical alignment; the image
    // cache is emptied.
    void CopyFolderAttributes(const tsThumbnailFolderDocument& other);

    wxImageCache& GetImageCache() { return m_imageCache; }
    const wxSize& GetThumbnailSize() const { return m_thumbnailSize; }
    void SetThumbnailSize(const wxSize& size) { m_thumbnailSize = size; }
    // 4 means the template's alignment applies.
    int GetVerticalAlignment() const { return m_verticalAlignment; }
    void SetVerticalAlignment(int alignment) { m_verticalAlignment = alignment; }
    // The view when the folder is shown in a thumbnail folder view.
    tsThumbnailFolderView* GetThumbnailFolderView() const;
    // Whether the folder's template lets it show thumbnails (true without such a template).
    bool ShowsThumbnails() const;

private:
    // The child's stored thumbnails, else newly made ones; false when it has neither.
    static bool FillBundle(tsDocument* child, tsThumbnailBundle& bundle);
    wxString StorageKey(tsDocument* child) const;
    bool CanSynchronise() const;

    wxImageCache m_imageCache;
    wxSize m_thumbnailSize;
    int m_verticalAlignment;

    wxDECLARE_DYNAMIC_CLASS(tsThumbnailFolderDocument);
};

class tsTextFolderDocument : public tsFolderDocument
{
public:
    explicit tsTextFolderDocument(const wxString& title = wxString());

    bool HasStoredContent() const override { return true; }
    // Loads the text first when it is not loaded.
    tsDocument* Clone(tsProject* project) override;
    // The text alone in UTF-8, with no count or end: it takes everything up to the stream's end.
    // In a snapshot, where other documents may follow, the property block carries the text's
    // byte count and reading stops there.
    bool WriteContent(wxOutputStream& stream) override;
    bool ReadContent(wxInputStream& stream) override;
    wxString GetArtFileName() const override;
    bool SaveProperties(wxVariantArray& properties) override;
    bool LoadProperty(const wxVariant& property) override;

    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }
    const wxString& GetFaceName() const { return m_faceName; }
    int GetPointSize() const { return m_pointSize; }
    int GetFamily() const { return m_family; }

private:
    wxString m_text;
    wxString m_faceName;
    int m_pointSize;
    int m_family;
    // The byte count the snapshot's property block announced for the content; -1 when none did.
    long m_announcedLength = -1;

    wxDECLARE_DYNAMIC_CLASS(tsTextFolderDocument);
};
