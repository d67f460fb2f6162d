#pragma once

// The small text rules every Epub writer shares: the XHTML head, manifest ids, semantic types,
// link anchors, metadata markup and font obfuscation.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>

class ebBasicInfo;
class ebEpubOptions;
class ebMetaDataElement;

// Flags of the head writer and the text conversion.
enum
{
    ebTEXT_TITLE_FROM_FIRST_LINE = 1,
    ebTEXT_DROP_TITLE_LINE = 2,
    ebTEXT_KEEP_MARKUP = 4,
    ebTEXT_RTL = 8
};

// From the XML declaration to the end of the head element, lines ended by "\n". The title is
// written as given (callers escape it). Options, style text and viewport may be null.
bool WriteXHTMLHead(wxString& out, const wxString& title, const wxString& styleSheet, int flags,
                    const ebEpubOptions* options, const wxString* styleText, const wxString* viewport);
// "p" for -1, else "h" and the level.
wxString HeadingElementName(int level);
// A relative path unchanged; an absolute one relative to the folder, with "/" separators, or its
// bare name when it lies elsewhere.
wxString MakeRelativeFilePath(const wxString& path, const wxString& folder);

// "toc" for the contents; otherwise the file name without folder, reduced to safe characters,
// then "_" and the extension ("chapter1.xhtml" gives "chapter1_xhtml").
wxString MakeManifestId(const wxString& path, const wxString& semanticType);
// "First Middle Last" gives "Last, First Middle"; a name without a blank gives nothing.
wxString MakeFileAsName(const wxString& name);
// Rewrites the fragment after "#" into letters, digits, "-" and "_", starting with a letter.
wxString FixLinkAnchor(const wxString& link);
// The text with level times width blanks in front.
wxString IndentText(const wxString& text, int level, int width);

// The guide-type and structural-semantics vocabularies.
void InitSemanticTypeTables();
void ClearSemanticTypeTables();
// The type in the vocabulary of the target version (2, else 3), or empty.
wxString ConvertSemanticType(const wxString& type, int targetVersion);

// The markup of all instances of one metadata element in Epub 2, Epub 3 or DAISY form.
wxString WriteMetaDataElement(const ebMetaDataElement& element, const wxString& indent,
                              const wxString& fallback, const ebBasicInfo* info,
                              const ebEpubOptions* options);
// Turns Epub 2 identifier schemes into Epub 3 "urn:" values with identifier-type refinements.
bool ConvertIdentifiersForEpub3(ebMetaDataElement& identifier);

// Every blank, tab, line feed and carriage return removed.
wxString StripIdentifierWhitespace(const wxString& text);
// The 20-byte SHA-1 digest of the bytes.
void ComputeSHA1(const unsigned char* bytes, size_t length, unsigned char digest[20]);
// Writes a copy of the font whose first 1040 bytes are XORed with the SHA-1 of the key text;
// running it again on the result restores the font.
bool ObfuscateFontFile(const wxString& sourcePath, const wxString& targetPath, const wxString& keyText);
// The text the font obfuscation key is made from: the book's identifier, or its title when it has
// none, with blanks, tabs and line ends removed.
wxString MakeObfuscationKeyText(const ebBasicInfo& info);
// Obfuscates the font file in place: the copy is made beside it ("name_obfuscated.ext") and then
// takes the font's name. False, with the font as it was, when the copy cannot be made.
bool ObfuscateFontFileInPlace(const wxString& fontPath, const wxString& keyText);
// Whether a relative path taken from project data stays inside the folder it is joined to: not
// empty, not absolute and without a ".." step.
bool StaysInsideContentFolder(const wxString& relativePath);
// The "@font-face" rule of an embedded font; a style or weight that is empty or "(unspecified)"
// is left out, and a path with a blank or an apostrophe is quoted.
wxString MakeFontFaceRule(const wxString& family, const wxString& style, const wxString& weight,
                          const wxString& path);

// Writes the text with "\n" turned into CR LF, in the named encoding ("UTF-8" when empty or
// unknown), no byte-order mark. False when the file cannot be created or written completely.
bool WriteEpubTextFile(const wxString& path, const wxString& text, const wxString& encoding);
// The bytes WriteEpubTextFile writes, and the writing alone.
std::string EncodeEpubText(const wxString& text, const wxString& encoding);
bool WriteEpubBytes(const wxString& path, const std::string& bytes);

class wxTextFile;
class wxMBConv;

// A line of a text file, trimmed, without a byte-order mark at the start of the first line.
wxString GetTextFileLine(const wxTextFile& file, size_t index);
// The first non-empty line; false when the file is missing, cannot be read with the converter or
// has no such line.
bool GetTitleFromTextFile(const wxString& path, wxString& title, const wxMBConv& converter);
// Turns a text file into an XHTML chapter: a heading, then one paragraph per non-empty line.
bool ConvertTextFileToXHTML(const wxString& sourcePath, const wxString& targetPath, wxString& title,
                            const wxString& styleSheet, const ebEpubOptions& options, int flags,
                            const wxMBConv& converter);
