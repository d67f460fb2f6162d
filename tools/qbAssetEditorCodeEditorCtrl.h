#pragma once

// The asset editor's code editor: it shows the application's code-editor settings and offers, in
// its context menu, to insert the markers of a block that another asset fills.

#include "ui/wxCodeEditorCtrl.h"

class wxContextMenuEvent;

class qbAssetEditorCodeEditorCtrl : public wxCodeEditorCtrl
{
public:
    enum
    {
        ID_INSERT_BLOCK = 27412
    };

    qbAssetEditorCodeEditorCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                                const wxSize& size = wxDefaultSize, long style = 0);

    wxCodeEditorSettings* GetEditorSettings() override { return sm_settings; }
    static void SetEditorSettings(wxCodeEditorSettings* settings) { sm_settings = settings; }

    virtual void ShowContextMenu(const wxPoint& position);
    // The keywords a block can be made from: every asset's but the template's, sorted by
    // character codes, empty and repeated ones kept.
    wxArrayString GetBlockChoices() const;
    // Inserts the start and end marker lines of the block at the caret.
    void InsertBlock(const wxString& keyword);

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnInsertBlock(wxCommandEvent& event);
    void OnChange(wxEvent& event);

    static wxCodeEditorSettings* sm_settings;
};
