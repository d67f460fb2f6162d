// The document's editing commands in their simplest form: no clipboard and no undo history of
// the framework's own yet, so cutting, copying, pasting and deleting with undo answer false and
// renaming changes the title directly.

#include "framework/FrameworkLinks.h"
#include "framework/tsDocument.h"
#include "framework/tsView.h"

wxMenu* tsDocument::CreateContextMenu()
{
    return nullptr;
}

bool tsDocument::CanCut() const
{
    return !IsLocked() && !tsProjectLink::IsReadOnly(GetProject()) && CanCopy();
}

bool tsDocument::CanCopy() const
{
    return !IsLocked() && !tsProjectLink::IsProjectRootNode(GetProject(), this) &&
           this != tsManagerLink::GetRootDocument();
}

bool tsDocument::CanPaste(tsDocument*, tsDocument*) const
{
    return false;
}

bool tsDocument::Cut()
{
    return false;
}

bool tsDocument::CopyToClipboard()
{
    return false;
}

bool tsDocument::DeleteWithUndo()
{
    return false;
}

bool tsDocument::Paste(tsDocument*, tsDocument*)
{
    return false;
}

bool tsDocument::RenameWithUndo(const wxString& title)
{
    return Rename(title);
}

bool tsDocument::Rename(const wxString& title)
{
    SetTitle(title, true);
    SetModified(true);
    RefreshListings();
    if (GetView())
        GetView()->OnTitleChanged();
    return true;
}
