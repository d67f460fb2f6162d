#pragma once

// The comic-book archive format of a build ("cbz"): the fixed-layout pages drawn as pictures in
// reading order, with their ComicInfo record, in one zip file beside the book.

void InstallComicBookGenerator();
void RemoveComicBookGenerator();
