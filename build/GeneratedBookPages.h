#pragma once

// The pages a build makes for a book from the project itself (cover, title page, a contents
// listing of its sections), as rich text that each writer puts out in its own way.

class qbBuildConfiguration;
class qbProject;
class wxRichTextBuffer;
class wxRichTextStyleSheet;

// The generated title page: the book's title, author, contributors, publisher and date, centred,
// as the Epub build's title page has them.
void FillTitlePage(qbProject& project, wxRichTextBuffer& buffer);

// The cover page: the configuration's design drawn as one picture, in the configuration's picture
// format and width. False, with nothing in the buffer, when no cover is asked for, the design is
// missing or draws nothing.
bool FillCoverPage(qbProject& project, const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer);

// A contents listing for a book written as one document: a title and one entry per book section of
// the Content folder that the build holds, each leading to the bookmark "uniquesectionbmk_<id>" that the writer puts at
// the section's start, in the form of the project's first table of contents (its title in the
// configuration's string table). False, with the buffer unchanged, without a build configuration
// or a table of contents.
bool BuildUniqueSectionContents(qbProject& project, wxRichTextBuffer& buffer, wxRichTextStyleSheet* styleSheet);
