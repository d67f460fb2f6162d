#pragma once

// Generated text ("Content before" and "Content after" of objects, paragraphs and their styles)
// made into plain text of a section's working copy, so that every output format shows it.

class qbBuildConfiguration;
class wxRichTextBuffer;
class wxRichTextFastStyleSheet;
class wxRichTextParagraphLayoutBox;

// The number of texts inserted. The configuration is not consulted.
int InsertGeneratedContent(wxRichTextBuffer* buffer, wxRichTextParagraphLayoutBox* container,
                           const qbBuildConfiguration* configuration, const wxRichTextFastStyleSheet& styles);
