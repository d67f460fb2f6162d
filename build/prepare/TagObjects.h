#pragma once

// Conditional content and paragraph-style rules applied to a section's working copy before it is
// written. Both walk paragraphs, tables, text boxes and the content of notes.

class qbBuildConfiguration;
class wxRichTextBuffer;
class wxRichTextParagraphLayoutBox;

// Drops the content between condition objects whose tags the configuration's "Include content
// matching tags" and "Exclude content matching tags" reject, and every condition object; a
// paragraph left empty by that goes too. The number of objects removed (emptied paragraphs not
// counted); 0 at once when both options are empty.
int ApplyConditionalContent(wxRichTextBuffer* buffer, wxRichTextParagraphLayoutBox* container,
                            const qbBuildConfiguration& configuration);

// Drops the paragraphs whose style the configuration's "Paragraphs to include" and "Paragraphs to
// exclude" reject. The number of paragraphs removed by the rule.
int ApplyParagraphStyleFilter(wxRichTextBuffer* buffer, wxRichTextParagraphLayoutBox* container,
                              const qbBuildConfiguration& configuration);
