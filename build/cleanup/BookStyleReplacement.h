#pragma once

// Installs (and removes) the book build's answer to a style rename: the formatting clean-up
// carries the new name through the text of every book section.
void InstallBookStyleReplacement();
void RemoveBookStyleReplacement();
