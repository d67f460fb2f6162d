// The built-in advice for the messages of the Epub validator and of the Kindle converter.

#include "project/ebEpubError.h"

#include <wx/intl.h>

namespace {

// E and K name the tool whose messages a row is meant for. FindHint is given the same kind of
// number and passes over rows of another source, unless it is given 0. They are sources, not
// severities: ebEpubError::Error is 1 as well, and Warning is 2 like SourceKindleGen, so a
// mixed-up constant would still compile and tie the advice to the wrong tool.
const int E = ebEpubError::SourceEpubCheck;
// Rows with this source are found for converter messages, or in a search made with 0. The table's
// closing row carries E, so a converter message that fits none of the K rows gets an empty hint,
// while a validator message gets at least the closing advice.
const int K = ebEpubError::SourceKindleGen;

// An advice made of several sentences, each translated on its own.
wxString Join(std::initializer_list<wxString> parts)
{
    // Stays empty until the first part with text arrives, which is how the loop tells whether a
    // blank is needed. An empty list gives an empty string.
    wxString text;
    for (const wxString& part : parts) {
        // The blank goes in front of a part, not behind it, so the result neither begins nor ends
        // with one: "A." and "B." become "A. B.". Parts should be whole sentences with their own
        // full stops, because nothing but the blank is added. An empty part in the middle would
        // still get its blank and leave two in a row.
        if (!text.empty())
            text += " ";
        text += part;
    }
    return text;
}

// A reference to a knowledge-base article at the end of an advice.
wxString SeeAlso(const wxString& advice, const char* article)
{
    // The advice arrives already translated and only "See also" is looked up here, so the article
    // number never becomes part of a translated string and can change without touching the
    // catalogue. The advice has to end with its own full stop. With "KB0174" the end of the text
    // reads "There may be a duplicate identifier. See also KB0174."
    return advice + " " + _("See also") + " " + article + ".";
}

} // namespace

// Builds the rows as a local table, then hands them one after another to m_hints, where FindHint
// takes the first one that fits. A newly constructed list has no hints, so this has to run, or a
// list that has them must be copied, before FindHint can give any of this advice. The advice is
// translated while the rows are built and stays in the language active at that moment; after a
// change of language only another call brings it up to date. The messages in the list and the
// source text are not touched.
void ebEpubErrors::InitHints()
{
    // Without this a second call would put the table behind the first one, and FindHint would go
    // on returning the old rows. It also drops rows added through AddHint, so a caller's own hints
    // must be added after this call. Such rows then stand behind the closing "*" row, which fits
    // any text: a search with source E or 0 ends there, and only a search for another source, such
    // as K, gets as far as the added rows.
    m_hints.Clear();
    // Looked up once and used by both mimetype rows. The mimetype entry belongs to the packing of
    // the archive and not to the text or settings of a project, so the advice sends the user to
    // support instead of naming something to check.
    const wxString internalFault =
        _("Something went wrong in preparing the Epub file. Please contact support.");
    // One string for several rows that differ in their patterns, because the finding is worded in
    // more than one way. The cut-off "propert*" in some of them takes both "property" and
    // "properties". A text ending in "should declare in the OPF the properties: scripted, svg"
    // passes the svg row, which wants ": svg", and stops at the scripted row below it; the advice
    // is the same either way.
    const wxString declareProperty =
        _("A content file uses a feature that must be declared in the package file. Please contact support.");
    // Order is part of the meaning, since the first fitting row wins: a narrow pattern has to
    // stand above a wide one that covers it. The text element "hr" not allowed here fits the "hr"
    // row and the later row for any element, and so gets the advice on horizontal lines; with
    // "table" it passes the rows for "a" and "hr" and stops at the wide one. The same goes for the
    // content.opf row above the other id row, and attribute "value" above any attribute. The
    // closing "*" must stay last, as it would hide every E row below it.
    const struct
    {
        // Has to fit the whole message, not just occur in it, which is why the patterns begin with
        // an asterisk: it takes up any prefix, path or line number in front. A pattern without one
        // at its end fits only a text that stops there, as in the MathML row. Case counts, hence
        // the separate rows for "fragment identifier" and "Fragment identifier". Patterns are not
        // translated, because they must follow the tool's own wording letter for letter; an inner
        // asterisk stands for the part that varies, such as an attribute's name.
        const char* pattern;
        // Already translated when the row is built. Literals written next to each other are one
        // string to the compiler and one key in the translation catalogue, so the line breaks
        // carry no meaning, but one of the two pieces has to bring the blank at each seam.
        // Changing a single letter makes a new key, and users of other languages then see the
        // English text until the catalogue has the new wording.
        wxString hint;
        // Decides together with the pattern. A validator message with the words "Cover not
        // specified" would pass the K row of that pattern and go on down to the closing row,
        // because its source differs.
        int source;
    } rows[] = {
        {"*required attributes missing*",
         _("An element lacks an attribute it must have. Check the HTML you typed into the book, and the "
           "properties of the object the message's place points to."),
         E},
        {"*required elements missing*",
         _("An element lacks a part it must contain, such as a title or an item. Check the HTML you typed "
           "into the book and the metadata of the project."),
         E},
        {"*bad value for attribute*",
         _("An attribute has a value the format does not allow. Check the properties of the object at the "
           "message's place, such as its name, size or language."),
         E},
        {"*attribute * not allowed at this point*",
         _("An attribute is not allowed in this version of Epub. Check the HTML you typed into the book."),
         E},
        {"*text not allowed here*",
         _("Text appears where only elements are allowed, often in HTML you typed into the book. Wrap the "
           "text "
           "in a paragraph."),
         E},
        {"*unknown element * from namespace*",
         _("An element is not part of the format. Check the HTML you typed into the book."), E},
        {"*element \"a\" from namespace * not allowed in this context*",
         _("A link is placed where the format does not allow one, such as around a block or inside another "
           "link. Check the links at the message's place."),
         E},
        {"*element * from namespace * not allowed in this context*",
         _("An element is placed where the format does not allow it. Check the HTML you typed into the book "
           "at the message's place."),
         E},
        {"*element type * must be terminated by matching end-tag*",
         _("An element is not closed. Check the HTML you typed into the book at the message's place."), E},
        {"*unfinished element*",
         _("An element lacks content it must have. Check the HTML you typed into the book at the message's "
           "place."),
         E},
        {"*mimetype entry missing or not the first in archive*", internalFault, E},
        {"*mimetype contains wrong type*", internalFault, E},
        {"*empty media-type attribute*",
         _("A file of the book has no known type. Check the file name extensions of pictures, fonts and "
           "media "
           "in the project."),
         E},
        {"*invalid content for media-type attribute*",
         _("A file of the book has a type the format does not know. Check the file name extensions of "
           "pictures, fonts and media in the project."),
         E},
        {"*is not a permissible spine media-type*",
         _("A file that is not a page has been put in the reading order. Check the files added to the book "
           "in "
           "the configuration."),
         E},
        {"*use of non-registered URI schem* type in href*",
         _("A link uses an address form that readers may not support. Check the link: web addresses should "
           "start with http:// or https://."),
         E},
        {"*content.opf*The \"id\" attribute does not have a unique value*",
         _("Two files of the book have the same identifier. Check the names of the pictures and other files "
           "of the project."),
         E},
        {"*The \"id\" attribute does not have a unique value*",
         _("Two bookmarks or objects on one page have the same name. Rename one of them."), E},
        {"*different playOrder values * that refer to same target*",
         _("The book's navigation lists one place twice in different positions. Check the table of contents "
           "settings of the configuration."),
         E},
        {"*no implementation available for schema language with namespace*",
         _("The checker could not check part of the book; this is usually harmless."), E},
        {"*duplicate resource*",
         _("A file is listed twice in the book. Check the files added to the book in the configuration."), E},
        {"*fragment identifier is not defined*",
         _("A link points to a bookmark that does not exist. Check the link's target and the bookmark's "
           "name."),
         E},
        {"*Fragment identifier is not defined*",
         _("A link points to a bookmark that does not exist. Check the link's target and the bookmark's "
           "name."),
         E},
        {"*referenced resource missing*",
         Join(
             {_("The link was badly formed, or refers to a file that doesn't exist within the compiled "
                "book."),
              _("Check if you have images with similar names that differ only by capitalisation. If so, make "
                "the names more unique."),
              _("Or, you can clear the Name field in the properties for each image.")}),
         E},
        {"*resource could not be found*",
         _("A link or picture refers to a file the book does not contain. Check the link or picture at the "
           "message's place."),
         E},
        {"*An invalid XML character*",
         _("The text contains a control character that the format does not allow. Delete it from the text at "
           "the message's place."),
         E},
        {"*Element type * must be followed by*",
         _("An element's attributes are badly formed. Check the HTML you typed into the book."), E},
        {"*Use of non-registered URI schema*",
         _("A link uses an address form that readers may not support. Check the link: web addresses should "
           "start with http:// or https://."),
         E},
        {"*Open quote is expected for attribute*",
         _("An attribute value lacks its quotation marks. Check the HTML you typed into the book."), E},
        {"*non-standard image resource*",
         _("A picture is in a format that Epub readers need not show. Use JPEG, PNG, GIF or SVG pictures."),
         E},
        {"*could not parse*",
         _("A file of the book could not be read. Check the HTML you typed into the book, and whether a "
           "picture or font file is damaged."),
         E},
        {"*date value*is not valid*",
         _("A date in the metadata is not in the form the format expects. Use the form YYYY-MM-DD."), E},
        {"*element \"body\" incomplete*",
         _("A page of the book is empty. Add some text to the section, or exclude it from the book."), E},
        {"*element \"metadata\" incomplete*",
         _("The book's metadata lacks an entry it must have: give the project a title, a language and an "
           "identifier."),
         E},
        {"*value of attribute \"href\" is invalid; must be a URI*",
         _("A link's address is badly formed. Check the link at the message's place for blanks or special "
           "characters."),
         E},
        {"*value of attribute \"xml:lang\" is invalid*",
         _("A language code is badly formed. Check the language of the project and of the styles used."), E},
        {"*file is over*",
         _("A page of the book is very large, which some readers cannot open. Split the section into smaller "
           "ones."),
         E},
        {"*file has no content*",
         _("A file of the book is empty. Check the section or file the message names."), E},
        {"*OPS/XHTML file * is missing*", _("A page the book refers to is missing. Compile the book again."),
         E},
        {"*iTunesMetadata.plist*exists in the zip*",
         _("The book contains a file that belongs to a store's library, not to the book. Compile the book "
           "again instead of editing the Epub file."),
         E},
        {"*element \"a\" not allowed here*",
         _("Your book is optimized for Mobipocket, placing \"a\" tags outside the paragraph in order to "
           "reduce "
           "formatting glitches when navigating through the book. EpubCheck doesn't like this; please ignore "
           "it."),
         E},
        {"*element \"audio\" not allowed anywhere*",
         _("Sound is not allowed in Epub 2 books. Switch the configuration to Epub 3, or remove the sound."),
         E},
        {"*element \"video\" not allowed anywhere*",
         _("Video is not allowed in Epub 2 books. Switch the configuration to Epub 3, or remove the video."),
         E},
        {"*element \"hr\" not allowed here*",
         _("A horizontal line is placed where the format does not allow it, such as inside a list. Move it "
           "to "
           "a paragraph of its own."),
         E},
        {"*element \"*\" not allowed here*",
         _("An element is placed where the format does not allow it. Check the HTML you typed into the book "
           "at the message's place."),
         E},
        {"*hyperlink to resource outside spine*",
         _("A link points to a file that is not a page of the book. Link to a section instead."), E},
        {"*hyperlink to non-standard resource*",
         _("A link points to a file of a type readers need not open. Link to a section instead."), E},
        {"*Filename contains spaces*",
         _("A file name contains blanks. Rename the picture or file, or clear its Name field."), E},
        {"*File name contains non-ascii characters*",
         _("A file name contains accented or other special letters, which some readers cannot open. Rename "
           "the picture or file using plain letters."),
         E},
        {"*must be an integer*",
         _("A number in the book is badly formed. Check the sizes and numbers in the properties of the "
           "object "
           "at the message's place."),
         E},
        {"*attribute \"page-map\" not allowed here*",
         _("The page map is an extension some readers use; the checker does not know it. Switch off the page "
           "map in the configuration if you do not need it."),
         E},
        {"*CSS selector specifies absolute position*",
         _("A style uses absolute positioning, which readers may ignore. Check the style sheet of the "
           "project."),
         E},
        {"*attribute \"value\" not allowed here*",
         _("A list item has a start number that this version of Epub does not allow. Switch the "
           "configuration "
           "to Epub 3, or remove the number."),
         E},
        {"*attribute * not allowed here*",
         _("An attribute is not allowed in this version of Epub. Check the HTML you typed into the book."),
         E},
        {"* not allowed anywhere*",
         _("An element or attribute is not allowed in this version of Epub. Check the HTML you typed into "
           "the "
           "book, or switch the configuration to Epub 3."),
         E},
        {"*This file should not declare in the OPF the propert*: scripted*", declareProperty, E},
        {"*This file should declare in the OPF the propert*: svg*", declareProperty, E},
        {"*This file should declare in the OPF the propert*: scripted*", declareProperty, E},
        {"*meta@dtb:uid content * should conform to unique-identifier in content.opf*",
         _("The book's identifier differs between its navigation and its package file. Compile the book "
           "again."),
         E},
        {"*spine contains multiple references to the manifest item*",
         _("A section is in the reading order twice. Check the files added to the book in the "
           "configuration."),
         E},
        {"*element \"spine\" missing required attribute \"toc\"*",
         _("Epub 2 books need a navigation file. Switch on the NCX option of the configuration."), E},
        {"*Undefined property:*",
         _("A page uses a property that the format does not define. Check the HTML you typed into the book."),
         E},
        {"*Date value * is not valid*",
         _("A date in the metadata is not in the form the format expects. Use the form YYYY-MM-DD."), E},
        {"*Remote resource reference not allowed; resource must be placed in the OCF.*",
         _("A picture, sound or font is taken from the Internet. Put the file into the project instead."), E},
        {"*Re-declaration of reserved prefix*",
         _("The package file declares a prefix the format already defines; this is usually harmless."), E},
        {"*XHTML Content Document file name*should have the extension '.xhtml'*",
         _("Epub 3 pages should end in .xhtml. Set the HTML file extension of the configuration to xhtml."),
         E},
        {"*Font-face reference * refers to non-standard font type*",
         _("An embedded font is in a format readers need not support. Use TrueType or OpenType fonts."), E},
        {"*is not a valid URI*",
         _("A link's address is badly formed. Check the link at the message's place for blanks or special "
           "characters."),
         E},
        {"*Error while parsing file*",
         SeeAlso(_("EpubCheck got confused. There may be a duplicate identifier."), "KB0174"), E},
        {"*The property * should be declared in the OPF file*", declareProperty, E},
        {"*The property * should be declared in the OPF file*", declareProperty, E},
        {"*MathML should either have an alt text attribute or annotation-xml child element.",
         _("Give each formula an alternative text in its properties, so that readers without formula support "
           "can show it."),
         E},
        {"*nav must be in reading order*",
         SeeAlso(_("The table of contents lists the sections in a different order from the book. Check the "
                   "order of the sections and the contents settings of the configuration."),
                 "KB0401"),
         E},
        {"*Hyperlink not resolved*",
         SeeAlso(_("A link points to a place the converter could not find. Check the link's target."),
                 "KB0218"),
         K},
        {"*The table of content* could not be built.*",
         _("The converter could not make the table of contents. Check the headings and the contents settings "
           "of the configuration."),
         K},
        {"*TOC section scope is not included in the parent chapter*",
         _("The levels of the table of contents do not nest. Check the heading levels of the sections."), K},
        {"*Language not recognized in metadata.*",
         _("The converter does not know the book's language. Check the language in the project's metadata."),
         K},
        {"*The maximum book size we support is 650 MB.*",
         _("The maximum supported book size is 650 MB. Please reduce the size of the book (for example by "
           "reducing JPEG quality) and recompile."),
         K},
        {"*Could not access file.*",
         _("The converter could not read a file of the book. Check that the pictures and fonts of the "
           "project "
           "exist."),
         K},
        {"*Cannot concatenate strings. Incoherent encodings.*",
         _("The converter met text in different encodings; this is usually harmless."), K},
        {"*Some hyperlinks could not be resolved.*",
         _("Some links point to places the converter could not find. Check the links' targets."), K},
        {"*Cover not specified*",
         _("The book has no cover. Give the project a cover picture in its metadata."), K},
        {"*Cover is too small*",
         _("The cover picture is smaller than stores accept. Use a larger cover picture."), K},
        {"*media file not found*",
         _("A picture, sound or video of the book is missing. Check the files the message names."), K},
        {"*Guide title is empty.*", _("A section with a guide type has no title. Give the section a title."),
         K},
        {"*Failed to add the guide item*",
         _("A guide entry could not be added. Check the guide types of the sections."), K},
        {"*Removing the CSS property: 'max-*",
         _("Kindle readers ignore maximum sizes in styles; this is usually harmless."), K},
        {"*CSS style specified in content is not supported*",
         _("A style uses a property Kindle readers do not support; this is usually harmless."), K},
        {"*Unrecognized language code in dc:Language*",
         _("The converter does not know the book's language code. Check the language in the project's "
           "metadata."),
         K},
        {"*Invalid or missing XML tag name*",
         _("A page contains a badly formed element. Check the HTML you typed into the book."), K},
        {"*String conversion was inexact.*",
         _("Some characters could not be converted exactly; check the text at the message's place."), K},
        {"*W30001: An overlapping subsequent nav point found for the nav point*",
         _("Two entries of the table of contents point to the same place. Check the headings of the "
           "sections."),
         K},
        {"*Fixed layout books must obey the image size guidelines*",
         _("Pictures of a fixed-layout book must fit the page size. Check the picture sizes."), K},
        {"*embedded font included in your source may not render clearly on all Kindle readers",
         _("Some Kindle readers show this embedded font poorly. Consider not embedding it."), E},
        {"*usage of property: 'position: relative'*",
         _("Kindle readers may ignore relative positioning in styles; this is usually harmless."), E},
        {"*Value specified for CSS property in content is not supported by Kindle readers.*",
         _("A style value is not supported by Kindle readers; this is usually harmless."), E},
        {"*CFF/Type1 (Postscript) embedded font included in your source may not render clearly*",
         SeeAlso(
             _("PostScript-flavoured fonts may show poorly on Kindle readers. Use a TrueType font instead."),
             "KB0223"),
         E},
        {"*But none of them is refined with \"title-type\"*",
         _("The book has several titles but none says which is the main one; this is usually harmless."), K},
        {"*E27012: Item or process id already used*",
         _("Two files of the book have the same identifier. Check the names of the pictures and other files "
           "of the project."),
         E},
        {"*",
         _("Hm, this error is a new one for us. Please contact support to let us know about it. Thank you!"),
         E},
    };
    // Adds the rows in table order, which keeps the narrow patterns ahead of the wide ones. The
    // table is gone when the method returns; what remains are the strings and numbers held by
    // m_hints, so no row may be kept by address. Each row is taken by reference to spare a copy of
    // its advice, and the pattern, a plain literal, becomes a wxString in the call.
    for (const auto& row : rows)
        m_hints.AddHint(row.pattern, row.hint, row.source);
}
