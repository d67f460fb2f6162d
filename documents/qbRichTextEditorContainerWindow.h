#pragma once

// The program's editor window of rich-text documents: the document container answering with the
// program's settings. Text documents, book sections and the page editors derive from it and make
// their editing control.

#include "richtextutils/tsRichTextDocumentView.h"

class qbRichTextEditorContainerWindow : public tsRichTextDocumentContainerWindow
{
public:
    qbRichTextEditorContainerWindow() = default;

    // The settings of the project manager, else the toolkit's current configuration.
    wxConfigBase* GetConfig() override;

private:
    wxDECLARE_ABSTRACT_CLASS(qbRichTextEditorContainerWindow);
};
