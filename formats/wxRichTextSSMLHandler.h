#pragma once

// The speech-markup writer, on the HTML writer whose identifier and phoneme state it shares.

#include "formats/wxRichTextHTMLAdvHandler.h"

class wxRichTextSpecialObjectTemplate;

class wxRichTextSSMLHandler : public wxRichTextHTMLAdvHandler
{
public:
    enum
    {
        ModeSSML = 1,
        ModeSAPI = 3,
        ModePlainText = 4,
        ModeAppleCommands = 5
    };

    wxRichTextSSMLHandler(const wxString& name = "SSML", const wxString& extension = "ssml", int type = 100);

    // One of the Mode values.
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }

    // The speech markup of an HTML element object; the speech properties writer supplies it, this base
    // writes nothing.
    virtual wxString WriteSpeechElement(wxRichTextSpecialObjectTemplate* objectTemplate, int flags,
                                        wxRichTextObject* object);

private:
    int m_mode = ModeSSML;

    wxDECLARE_CLASS(wxRichTextSSMLHandler);
};
