#pragma once

// The DAISY DTBook format of a build ("dtb"): the whole book as one DTBook document with its
// pictures, in a folder beside the book.

void InstallDTBookGenerator();
void RemoveDTBookGenerator();
