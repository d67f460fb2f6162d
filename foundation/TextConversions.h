#pragma once

// Conversions between values and the text forms stored in files, settings and
// generated books. The forms are fixed: other code stores and compares them, so
// none of them may depend on the user's locale.

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/string.h>

// Colours as six upper-case hexadecimal digits RRGGBB, no "#", no alpha.
// An invalid colour gives "000000".
wxString ColourToHex(const wxColour& colour);
// Reads RRGGBB in either case; alpha is 255. A character that is not a
// hexadecimal digit, or one missing from a short text, counts as 0.
wxColour ColourFromHex(const wxString& text);

// rgb is 0xRRGGBB; hue in degrees 0-359, saturation and lightness in percent.
void RGBToHSL(int rgb, int& hue, int& saturation, int& lightness);
int HSLToRGB(int hue, int saturation, int lightness);

// Local time as "YYYY-MM-DD HH:MM:SS".
wxString FormatISODateTime(const wxDateTime& dateTime);
// Local time as "YYYY-MM-DDTHH:MM:SS", no zone suffix.
wxString FormatISODateTimeT(const wxDateTime& dateTime);
// The moment in UTC as "YYYY-MM-DDTHH:MM:SSZ".
wxString FormatUTCTimestamp(const wxDateTime& dateTime);

// Reads a decimal number written with "." or "," whatever the locale: the
// integer part up to the first separator, the digits after the last one as the
// fraction; anything else is passed over. The empty text gives 0.
double StringToDouble(const wxString& text);
// Turns a number the C library formatted under any locale into the "." form.
wxString DoubleToString(const wxString& text);
// Rounds half away from zero; values beyond the int range saturate, NaN gives 0.
int RoundToInt(double value);
bool IsWithinTolerance(double a, double b, double tolerance);

// Four upper-case hexadecimal digits of the low 16 bits: high byte, low byte.
wxString HexWord(int value);
// Two digits give 0-255, four give the first pair * 256 + the second; one or
// three digits are read with a leading "0"; any other length gives 0.
int HexToInt(const wxString& text);
// A random version-4 UUID, 36 lower-case characters 8-4-4-4-12, drawn from the
// C library's generator (the application seeds it once at start-up).
wxString GenerateUUID();
// count words of four upper-case hexadecimal digits; empty when count <= 0.
wxString RandomHex(int count);

// Escapes "&", "<" and ">" in place; quotes are left alone.
void EscapeXml(wxString& text);
// Appends count characters of the text from `from` on, escaped as EscapeXml escapes them.
void AppendEscapedXml(wxString& out, const wxString& text, size_t from, size_t count);
// Percent-escapes the reserved characters of a URL (space and non-ASCII stay).
wxString URLEncodeReserved(const wxString& text);
// For the text part of a link: alphanumerics below U+0100 stay, other
// characters below U+0100 become %XX of their code, characters from U+0100 up
// become %XX of each of their UTF-8 bytes.
wxString EscapeForURL(const wxString& text);

// Replaces the system's internal version names by the marketed ones and cuts
// off a trailing " (build ..." part.
wxString FriendlyOSName(const wxString& description);
// Upper-case Roman numerals; 0 and negative numbers give "0", except -1,
// which gives an empty text and discards the cached tables.
wxString RomanNumeral(int number);
// "a" for 1 up to "z" for 26, otherwise empty.
wxString ListLetter(int number);
