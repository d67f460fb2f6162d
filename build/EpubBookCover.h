#pragma once

// The cover and the title an Epub build gives its book.

class ebBasicInfo;
class ebEpubGenerator;
class qbBuildConfiguration;
class qbProject;

// The configuration's cover design, when it names one the project has, drawn as the book's cover
// picture; then the picture the generator has, if any, joins the book's files and the cover page
// takes the configuration's background colour. A design that draws nothing gives a message and no
// cover.
void AddBookCover(qbProject& project, ebEpubGenerator& generator, qbBuildConfiguration* configuration);

// A book must have a title: without one the project's name stands in, with a warning.
void EnsureBookTitle(qbProject& project, ebBasicInfo& info);
