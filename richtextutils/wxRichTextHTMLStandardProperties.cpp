// The HTML attributes, CSS and speech properties and metadata items an author can give an element
// object, a text section or a style: the vocabulary of the object property grids and of the writers.

#include "richtextutils/wxRichTextHTMLPropertyDescription.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"

#include <wx/intl.h>

#include <vector>

namespace {

// Where a row's choices come from besides a comma-separated text.
enum class Vocabulary
{
    // The choices come from the row's comma-separated text, or the row has none. A row that gave
    // both a text and a vocabulary would get the text, because AddRow tests the text first.
    None,
    // Filled from kPartitions, the same list GetEpubTypeNames hands out, so both offer the same
    // names.
    EpubTypes,
    Roles,
    // Built at run time from the codes of wxEncodingEnumeratorModule instead of a constant array
    // here, so a language added there turns up without a change to this table.
    Languages
};

// Holds plain literals that AddRow turns into a tlProperty and its description. Rows are filled by
// position, so the field order is part of the tables: a field inserted in the middle would shift
// the values of the longer rows. A row may stop after the help, as "Id" does, and take the
// defaults for the rest. To reach a later field it must spell out those between: "Text direction"
// gives an empty group, its choices and an empty default before its level 4.
struct StandardProperty
{
    // Reaches the tlProperty as the name of its wxVariant and is what FindDescription looks for.
    // It has to be unique across the categories, events included, since a lookup stops at the
    // first match. The HTML attribute "name" therefore appears under three names: "Form name",
    // "Control name" and "Output name".
    const char* name;
    // Not unique, unlike the name: "value" stands in the rows "Button label", "Text value",
    // "Control value", "Meter value" and "Progress value", so it cannot tell which description is
    // meant. It may be empty, as for "Custom properties".
    const char* htmlName;
    // Give one bit per row. IsCSS compares for equality, so a row joining KindCSS with another bit
    // would no longer count as CSS, while the mask of AddProperties needs just one shared bit to
    // accept it.
    int kind;
    // The editor as tlProperty takes it. It is empty for the plain text rows and for "Sentence",
    // whose value is a boolean.
    const char* editor;
    // An untranslated literal: wxTRANSLATE marks it for the message catalogue and does nothing at
    // run time. AddRow looks the translation up, so a help text without the mark would work but
    // stay out of the extracted messages.
    const char* help;
    // Empty: the category's group.
    const char* group = "";
    // Split at commas; an empty last piece is dropped.
    const char* choices = "";
    // Text even where the value is a number, as "1.0" for "Progress max value". AddRow ignores it
    // for "Sentence", which starts as false.
    const char* defaultValue = "";
    // The tables use 4, 5 and 999. A row can carry an HTML name and still have 999, as "Voice
    // rate" does, so a filled name alone does not mean that the property is written as HTML.
    int minLevel = 5;
    Vocabulary vocabulary = Vocabulary::None;
    // Set for "Alphabet" and "Phoneme", the two rows with an "ssml:" attribute; AddRow then gives
    // the description a wxRichTextPhonemePropertyCodeGenerator.
    bool phoneme = false;
    // A second sentence translated on its own.
    const char* secondHelp = nullptr;
};

// The position of a row within its category, and of the category within its table, decides where
// the description stands in the registry, because InitStandardDescriptions walks both in order and
// AddDescription appends.
struct StandardCategory
{
    // Goes to the tlPropertyCategoryScope as the literal itself; AddRow is not given it.
    const char* category;
    // The group of the rows that name none of their own, and what AddProperties matches its
    // patterns against. A row with its own group can be picked or left out apart from its
    // category: "buttonattributes" leaves out "Button type" and "Button label", which are in
    // "buttononlyattributes", while "button*" takes in both groups.
    const char* group;
    std::vector<StandardProperty> rows;
};

// The order and the blocks here are for reading, as VocabularyChoices sorts the names: "annoref",
// from the block of note references, ends up third, after "acknowledgments" and "afterword". A
// name entered twice does no harm, because it is added once.
const char* const kPartitions[] = {
    "acknowledgments", "afterword", "appendix", "backmatter", "bibliography", "bodymatter", "chapter", "colophon",
    "conclusion", "contributors", "copyright-page", "cover", "dedication", "division", "epigraph", "epilogue",
    "errata", "footnotes", "foreword", "frontmatter", "glossary", "halftitlepage", "imprimatur", "imprint", "index",
    "introduction", "landmarks", "loa", "loi", "lot", "lov", "notice", "other-credits", "part", "preamble",
    "preface", "prologue", "rearnotes", "revision-history", "subchapter", "titlepage", "toc", "volume", "warning",
    // note references
    "noteref", "annoref",
    // notes
    "annotation", "note", "footnote", "rearnote",
    // other semantics
    "glossterm", "glossdef", "biblioentry", "help", "marginalia", "sidebar", "halftitle", "fulltitle",
    "covertitle", "title", "subtitle", "heading-label", "heading-number", "assessment", "learning-objective",
    "learning-resource", "outcome", "practice", "practices", "qna", "standard", "keyword", "topic-sentence",
    "concluding-sentence", "pagebreak", "page-list", "table", "table-row", "table-cell", "list", "list-item",
    "figure"};

// Keep each role to one entry: VocabularyChoices copies this list without the duplicate test it
// applies to the Epub types and languages, so a repeated role would be offered twice. The order
// does not matter, since the result is sorted.
const char* const kRoles[] = {
    "alert", "alertdialog", "application", "article", "banner", "button", "checkbox", "columnheader", "combobox",
    "complementary", "contentinfo", "definition", "dialog", "directory", "document", "form", "grid", "gridcell",
    "group", "heading", "img", "link", "list", "listbox", "listitem", "log", "main", "marquee", "math", "menu",
    "menubar", "menuitem", "menuitemcheckbox", "menuitemradio", "navigation", "note", "option", "presentation",
    "progressbar", "radio", "radiogroup", "region", "row", "rowgroup", "rowheader", "scrollbar", "search",
    "separator", "slider", "spinbutton", "status", "tab", "tablist", "tabpanel", "textbox", "timer", "toolbar",
    "tooltip", "tree", "treegrid", "treeitem"};

// Events need just these two texts. InitStandardDescriptions fills in the rest of a
// StandardProperty: the attribute serves as both name and HTML name, the kind is KindAttribute and
// the editor is "multiline", leaving room for a script of several lines.
struct EventRow
{
    const char* attribute;
    const char* help;
};

// Has the shape of StandardCategory with shorter rows. An event cannot choose a group of its own,
// so a group pattern takes or leaves the whole category.
struct EventCategory
{
    const char* category;
    const char* group;
    std::vector<EventRow> rows;
};

// Returns the table by value, built anew on each call. The rows point to string literals, which
// outlive the table, so a caller may let it go once the rows have been turned into descriptions.
// These categories come first in the registry, ahead of the events and of LaterCategories.
std::vector<StandardCategory> ElementCategories()
{
    const int A = wxRichTextHTMLPropertyDescription::KindAttribute;
    const int G = wxRichTextHTMLPropertyDescription::KindGeneral;
    // The empty editor name. The constants from here on stand in the editor column of the rows,
    // next to the kind; LaterCategories repeats them, so a change of an editor's name has to be
    // made in both functions and in the event loop of InitStandardDescriptions.
    const char* text = "";
    const char* choice = "editablechoice";
    const char* multi = "multiline";
    // Rows that apply to several controls have a group apart from their category: "Autofocus",
    // "Disabled" and others listed under the input attributes are in "controlattributes". "Form"
    // is in "controlattributesform", so the pattern "controlattributes" leaves it out and
    // "controlattributes*" includes it.
    return {
        {wxTRANSLATE("Attributes"),
         "importantattributes",
         {{"Id", "id", G, text, wxTRANSLATE("An optional identifier for the element.")},
          {"Class", "class", G, text,
           wxTRANSLATE("An optional class for the element. The class will replace the style specified by applying "
                       "Quobe formatting, except for tag objects, where the class will be used in addition to "
                       "the Style setting.")},
          {"Epub type", "epub:type", A, choice,
           wxTRANSLATE("The optional Epub 3 type describing the object. This attribute will only be output to "
                       "Epub 3 files."),
           "", "", "", 5, Vocabulary::EpubTypes},
          {"Role", "role", A, choice,
           wxTRANSLATE("An indication of the purpose of an element. For example, use the value \"presentation\" "
                       "to denote purely decorative images."),
           "", "", "", 5, Vocabulary::Roles},
          {"Language", "lang", A, choice, wxTRANSLATE("The language of the element's content."),
           "languageattribute", "", "", 5, Vocabulary::Languages},
          {"Title", "title", G, text, wxTRANSLATE("Advisory information about the element, often shown as a tip.")},
          {"Custom attributes", "", G, multi,
           wxTRANSLATE("Optional attributes for the element. Use these to specify JavaScript handlers, for "
                       "example.")}}},
        {wxTRANSLATE("Iframe attributes"),
         "iframeattributes",
         {{"Source document", "src", A, text, wxTRANSLATE("The address of the document to show.")}}},
        {wxTRANSLATE("Button attributes"),
         "buttonattributes",
         {{"Button type", "type", A, choice, wxTRANSLATE("The kind of button."), "buttononlyattributes",
           "button,reset,submit", "button"},
          {"Form action", "formaction", A, text, wxTRANSLATE("Where the form data is sent.")},
          {"Form encoding", "formenctype", A, choice, wxTRANSLATE("How the form data is encoded."), "",
           "application/x-www-form-urlencoded,multipart/form-data,text/plain"},
          {"Form method", "formmethod", A, choice, wxTRANSLATE("How the form data is sent."), "", "get,post"},
          {"Form novalidate", "formnovalidate", A, choice, wxTRANSLATE("Whether the form data is not validated."),
           "", "formnovalidate"},
          {"Form target", "formtarget", A, choice, wxTRANSLATE("Where the response is shown."), "",
           "_blank,_self,_parent,_top"},
          {"Button label", "value", A, text, wxTRANSLATE("The text of the button."), "buttononlyattributes"}}},
        {wxTRANSLATE("Text area attributes"),
         "textareaattributes",
         {{"Columns", "cols", A, text, wxTRANSLATE("The visible width in characters.")},
          {"Rows", "rows", A, text, wxTRANSLATE("The visible number of lines.")},
          {"Max length", "maxlength", A, text, wxTRANSLATE("The most characters allowed.")},
          {"Placeholder", "placeholder", A, text, wxTRANSLATE("A hint shown while the field is empty.")},
          {"Read-only", "readonly", A, choice, wxTRANSLATE("Whether the text cannot be changed."), "",
           "readonly"},
          {"Text value", "value", A, multi, wxTRANSLATE("The initial text."), "textareaonlyattributes"},
          {"Wrap", "wrap", A, choice, wxTRANSLATE("How the text is wrapped when submitted."), "", "hard,soft"}}},
        {wxTRANSLATE("Form attributes"),
         "formattributes",
         {{"Accept charset", "accept-charset", A, text, wxTRANSLATE("The character encodings accepted.")},
          {"Action", "action", A, text, wxTRANSLATE("Where the form data is sent.")},
          {"Form autocomplete", "autocomplete", A, choice, wxTRANSLATE("Whether the browser may complete values."),
           "", "on,off"},
          {"Encoding type", "enctype", A, choice, wxTRANSLATE("How the form data is encoded."), "",
           "application/x-www-form-urlencoded,multipart/form-data,text/plain"},
          {"Method", "method", A, choice, wxTRANSLATE("How the form data is sent."), "", "get,post", "get"},
          {"Form name", "name", A, text, wxTRANSLATE("The name of the form.")},
          {"Novalidate", "novalidate", A, choice, wxTRANSLATE("Whether the form data is not validated."), "",
           "novalidate"},
          {"Target", "target", A, choice, wxTRANSLATE("Where the response is shown."), "",
           "_blank,_self,_parent,_top"}}},
        {wxTRANSLATE("Input attributes"),
         "inputattributes",
         {{"Input type", "type", A, choice, wxTRANSLATE("The kind of input control."), "",
           "button,checkbox,color,date,datetime,datetime-local,email,file,hidden,image,month,number,password,"
           "radio,range,reset,search,submit,tel,text,time,url,week",
           "button"},
          {"Control value", "value", A, text, wxTRANSLATE("The value of the control.")},
          {"Checked", "checked", A, choice, wxTRANSLATE("Whether the control starts checked."), "", "checked"},
          {"Input label", "NONE", A, text, wxTRANSLATE("Specifies a label for checkboxes and radio buttons.")},
          {"Maximum", "max", A, text, wxTRANSLATE("The largest value allowed.")},
          {"Minimum", "min", A, text, wxTRANSLATE("The smallest value allowed.")},
          {"Multiple", "multiple", A, choice, wxTRANSLATE("Whether several values may be given."),
           "inputattributeslist", "multiple"},
          {"Pattern", "pattern", A, text, wxTRANSLATE("A regular expression the value must match.")},
          {"Step", "step", A, text, wxTRANSLATE("The step between allowed values.")},
          {"Autofocus", "autofocus", A, choice, wxTRANSLATE("Whether the control takes the focus on loading."),
           "controlattributes", "autofocus"},
          {"Autocomplete", "autocomplete", A, choice, wxTRANSLATE("Whether the browser may complete the value."),
           "controlattributes", "on,off"},
          {"Disabled", "disabled", A, choice, wxTRANSLATE("Whether the control is disabled."), "controlattributes",
           "disabled"},
          {"Form", "form", A, text, wxTRANSLATE("The form the control belongs to."), "controlattributesform"},
          {"Control name", "name", A, text, wxTRANSLATE("The name of the control."), "controlattributes"},
          {"Required", "required", A, choice, wxTRANSLATE("Whether a value must be given."), "controlattributes",
           "required"}}},
        {wxTRANSLATE("Output attributes"),
         "outputattributes",
         {{"Output for", "for", A, text, wxTRANSLATE("The controls the result is calculated from.")},
          {"Output form", "form", A, text, wxTRANSLATE("The form the output belongs to.")},
          {"Output name", "name", A, text, wxTRANSLATE("The name of the output.")}}},
        {wxTRANSLATE("Select attributes"),
         "selectattributes",
         {{"List options", "NONE", A, "stringlist", wxTRANSLATE("A newline-separated list of values.")},
          {"List selection", "NONE", A, text,
           wxTRANSLATE("A number starting from zero indicating the default selection.")},
          {"List size", "size", A, text, wxTRANSLATE("The number of visible options.")}}},
        {wxTRANSLATE("Meter attributes"),
         "meterattributes",
         {{"Meter high value", "high", A, text, wxTRANSLATE("The lower bound of the high range.")},
          {"Meter low value", "low", A, text, wxTRANSLATE("The upper bound of the low range.")},
          {"Meter max value", "max", A, text,
           wxTRANSLATE("The maximum value of the meter. The value can be an integer or floating point number."), "",
           "", "1"},
          {"Meter min value", "min", A, text, wxTRANSLATE("The minimum value of the meter."), "", "", "0"},
          {"Meter optimum value", "optimum", A, text, wxTRANSLATE("The optimal value of the meter.")},
          {"Meter value", "value", A, text, wxTRANSLATE("The current value of the meter.")}}},
        {wxTRANSLATE("Progress attributes"),
         "progressattributes",
         {{"Progress max value", "max", A, text, wxTRANSLATE("The amount of work in all."), "", "", "1.0"},
          {"Progress value", "value", A, text, wxTRANSLATE("The amount of work done.")}}},
        {wxTRANSLATE("Canvas attributes"),
         "canvasattributes",
         {{"Canvas width", "width", A, text, wxTRANSLATE("The width of the canvas.")},
          {"Canvas height", "height", A, text, wxTRANSLATE("The height of the canvas.")}}},
        {wxTRANSLATE("Image attributes"),
         "imageattributes",
         {{"Image source", "src", A, choice, wxTRANSLATE("The picture shown.")},
          {"Image width", "width", A, text, wxTRANSLATE("The width of the picture.")},
          {"Image height", "height", A, text, wxTRANSLATE("The height of the picture.")},
          {"Image alt text", "alt", A, text, wxTRANSLATE("Text that stands for the picture.")}}},
    };
}

// The attribute names double as property names, so they must differ both from one another and from
// the names in the other two tables. The help says when the handler runs; AddDescription adds the
// attribute to it, so the texts here need not mention it.
std::vector<EventCategory> EventCategories()
{
    return {
        {wxTRANSLATE("Window events"),
         "windowevents",
         {{"onafterprint", wxTRANSLATE("Run after the document is printed.")},
          {"onbeforeprint", wxTRANSLATE("Run before the document is printed.")},
          {"onbeforeunload", wxTRANSLATE("Run before the document is unloaded.")},
          {"onerror", wxTRANSLATE("Run when an error occurs.")},
          {"onhaschange", wxTRANSLATE("Run when the document has changed.")},
          {"onload", wxTRANSLATE("Run after the page has finished loading.")},
          {"onmessage", wxTRANSLATE("Run when a message arrives.")},
          {"onoffline", wxTRANSLATE("Run when the browser starts to work offline.")},
          {"ononline", wxTRANSLATE("Run when the browser starts to work online.")},
          {"onpagehide", wxTRANSLATE("Run when the user leaves the page.")},
          {"onpageshow", wxTRANSLATE("Run when the user comes to the page.")},
          {"onpopstate", wxTRANSLATE("Run when the window's history changes.")},
          {"onredo", wxTRANSLATE("Run when the document performs a redo.")},
          {"onresize", wxTRANSLATE("Run when the window is resized.")},
          {"onstorage", wxTRANSLATE("Run when a web storage area is updated.")},
          {"onundo", wxTRANSLATE("Run when the document performs an undo.")},
          {"onunload", wxTRANSLATE("Run once the page has unloaded.")}}},
        {wxTRANSLATE("Keyboard events"),
         "keyboardevents",
         {{"onkeydown", wxTRANSLATE("Run when the user is pressing a key.")},
          {"onkeypress", wxTRANSLATE("Run when the user presses a key.")},
          {"onkeyup", wxTRANSLATE("Run when the user releases a key.")}}},
        {wxTRANSLATE("Mouse events"),
         "mouseevents",
         {{"onclick", wxTRANSLATE("Run on a mouse click on the element.")},
          {"ondblclick", wxTRANSLATE("Run on a mouse double-click on the element.")},
          {"ondrag", wxTRANSLATE("Run when an element is dragged.")},
          {"ondragend", wxTRANSLATE("Run at the end of a drag operation.")},
          {"ondragenter", wxTRANSLATE("Run when an element has been dragged to a valid drop target.")},
          {"ondragleave", wxTRANSLATE("Run when an element leaves a valid drop target.")},
          {"ondragover", wxTRANSLATE("Run when an element is being dragged over a valid drop target.")},
          {"ondragstart", wxTRANSLATE("Run at the start of a drag operation.")},
          {"ondrop", wxTRANSLATE("Run when the dragged element is being dropped.")},
          {"onmousedown", wxTRANSLATE("Run when a mouse button is pressed down on an element.")},
          {"onmousemove", wxTRANSLATE("Run when the mouse moves over an element.")},
          {"onmouseout", wxTRANSLATE("Run when the mouse moves out of an element.")},
          {"onmouseover", wxTRANSLATE("Run when the mouse moves over an element.")},
          {"onmouseup", wxTRANSLATE("Run when a mouse button is released over an element.")},
          {"onmousewheel", wxTRANSLATE("Run when the mouse wheel is being rotated.")},
          {"onscroll", wxTRANSLATE("Run when an element's scrollbar is being scrolled.")}}},
        {wxTRANSLATE("Form events"),
         "formevents",
         {{"onblur", wxTRANSLATE("Run the moment the element loses focus.")},
          {"onchange", wxTRANSLATE("Run the moment the value of the element is changed.")},
          {"oncontextmenu", wxTRANSLATE("Run when a context menu is triggered.")},
          {"onfocus", wxTRANSLATE("Run the moment the element gets focus.")},
          {"onformchange", wxTRANSLATE("Run when a form changes.")},
          {"onforminput", wxTRANSLATE("Run when a form gets user input.")},
          {"oninput", wxTRANSLATE("Run when an element gets user input.")},
          {"oninvalid", wxTRANSLATE("Run when an element is invalid.")},
          {"onselect", wxTRANSLATE("Run after some text has been selected in an element.")},
          {"onsubmit", wxTRANSLATE("Run when a form is submitted.")}}},
        {wxTRANSLATE("Media events"),
         "mediaevents",
         {{"onabort", wxTRANSLATE("Run on abort.")},
          {"oncanplay", wxTRANSLATE("Run when the media is ready to start playing.")},
          {"oncanplaythrough", wxTRANSLATE("Run when the media can be played to the end without buffering.")},
          {"ondurationchange", wxTRANSLATE("Run when the length of the media changes.")},
          {"onemptied", wxTRANSLATE("Run when the media becomes unavailable.")},
          {"onended", wxTRANSLATE("Run when the media has reached the end.")},
          {"onloadeddata", wxTRANSLATE("Run when the media data is loaded.")},
          {"onloadedmetadata", wxTRANSLATE("Run when the media's metadata is loaded.")},
          {"onloadstart", wxTRANSLATE("Run just before the browser starts loading the media.")},
          {"onpause", wxTRANSLATE("Run when the media is paused.")},
          {"onplay", wxTRANSLATE("Run when the media is ready to start playing.")},
          {"onplaying", wxTRANSLATE("Run when the media has started playing.")},
          {"onprogress", wxTRANSLATE("Run while the browser is getting the media data.")},
          {"onratechange", wxTRANSLATE("Run when the playback rate changes.")},
          {"onreadystatechange", wxTRANSLATE("Run when the ready state changes.")},
          {"onseeked", wxTRANSLATE("Run when seeking has ended.")},
          {"onseeking", wxTRANSLATE("Run while seeking is under way.")},
          {"onstalled", wxTRANSLATE("Run when fetching the media data has stalled.")},
          {"onsuspend", wxTRANSLATE("Run when fetching the media data has stopped before it was complete.")},
          {"ontimeupdate", wxTRANSLATE("Run when the playing position has changed.")},
          {"onvolumechange", wxTRANSLATE("Run when the volume is changed.")},
          {"onwaiting", wxTRANSLATE("Run when the media has paused to buffer more data.")}}},
    };
}

// Kept apart from ElementCategories because the events stand between the two in the registry, and
// that order is the one lookups and AddProperties go by. The speech category mixes kinds: most
// rows are CSS, while "Alphabet", "Phoneme" and "Sentence" are attributes, so a mask of KindCSS
// alone does not bring in the whole category.
std::vector<StandardCategory> LaterCategories()
{
    const int A = wxRichTextHTMLPropertyDescription::KindAttribute;
    const int C = wxRichTextHTMLPropertyDescription::KindCSS;
    const int F = wxRichTextHTMLPropertyDescription::KindFreeCSS;
    const int G = wxRichTextHTMLPropertyDescription::KindGeneral;
    const char* text = "";
    const char* choice = "editablechoice";
    const char* multi = "multiline";
    // Spelled out in the rows that go on to set the phoneme flag or a second help text, since
    // those fields come after the vocabulary and can only be reached by filling it.
    const Vocabulary none = Vocabulary::None;
    return {
        {wxTRANSLATE("Advanced attributes"),
         "advancedattributes",
         {{"Access key", "accesskey", A, text, wxTRANSLATE("A key that activates or focuses the element.")},
          {"Content editable", "contenteditable", A, choice, wxTRANSLATE("Whether the content can be edited."), "",
           "true,false"},
          {"Context menu", "contextmenu", A, text, wxTRANSLATE("The context menu of the element.")},
          {"Text direction", "dir", A, choice, wxTRANSLATE("The direction of the element's text."), "",
           "ltr,rtl,auto", "", 4},
          {"Draggable", "draggable", A, choice, wxTRANSLATE("Whether the element can be dragged."), "",
           "true,false"},
          {"Hidden", "hidden", A, choice, wxTRANSLATE("Whether the element is hidden."), "", "hidden,"},
          {"Spellcheck", "spellcheck", A, choice, wxTRANSLATE("Whether the element's spelling is checked."), "",
           "true,false"},
          {"Tab index", "tabindex", A, text, wxTRANSLATE("The order of the element in keyboard navigation.")}}},
        {wxTRANSLATE("Speech Properties"),
         "speechproperties",
         {{"Alias", "", C, text,
           wxTRANSLATE("Provides an alternative pronunciation, equivalent to the SSML 'sub' element."), "", "", "",
           999},
          {"Alphabet", "ssml:alphabet", A, choice,
           wxTRANSLATE("An SSML phonetic alphabet that defines how the phoneme tag is interpreted."),
           "speechattributes", "x-sampa,ipa", "", 5, none, true},
          {"Content after", "", C, text, wxTRANSLATE("Text spoken after the element."), "", "", "", 999},
          {"Content before", "", C, text, wxTRANSLATE("Text spoken before the element."), "", "", "", 999},
          {"Cue", "-epub-cue", C, choice,
           wxTRANSLATE("Provides the ability to uniquely identify elements with an aural sound. For example, "
                       "\"url('audio/bong.mp3')\"."),
           "", "", "", 5, none, false,
           wxTRANSLATE("The value consists of either one item or two space-separated items; supply an extra value "
                       "'null' to avoid repetition of the value after the element.")},
          {"Pause", "-epub-pause", C, choice,
           wxTRANSLATE("The amount of pause in milliseconds that occurs before and after the element that it is "
                       "applied to. For example, \"50ms\" (50ms before and after) or \"50ms 0ms\" (50ms before and "
                       "no pause after).")},
          {"Phoneme", "ssml:ph", A, multi, wxTRANSLATE("The pronunciation of the content in the phonetic alphabet."),
           "speechattributes", "", "", 5, none, true},
          {"Rest", "-epub-rest", C, choice,
           wxTRANSLATE("Controls the pause that occurs between any aural cues and the rendering of the associated "
                       "element. For example, \"25ms 0ms\".")},
          {"Say as", "", C, choice,
           wxTRANSLATE("Provides control over how the content is pronounced, using SSML syntax. You can use 'Say "
                       "as format' and 'Say as detail' with this property. \nValues include number, characters, "
                       "digits, fraction, unit, date, time, telephone, address, vxml:boolean, vxml:date, "
                       "vxml:currency, vxml:phone."),
           "",
           "number, cardinal, ordinal, characters, spell-out, digits, fraction, unit, date, time, telephone, "
           "address, vxml:boolean, vxml:date, vxml:currency, vxml:phone",
           "", 999},
          {"Say as detail", "", C, choice,
           wxTRANSLATE("When used with 'Say as', provides control over how the content is pronounced, using SSML "
                       "syntax."),
           "", "", "", 999},
          {"Say as format", "", C, choice,
           wxTRANSLATE("When used with 'Say as', provides control over how the content is pronounced, using SSML "
                       "syntax."),
           "", "", "", 999},
          {"Sentence", "", A, "", wxTRANSLATE("Marks the contained content as a sentence. SSML only."), "", "", "",
           999},
          {"Speak as", "-epub-speak-as", C, choice, wxTRANSLATE("How the content is spoken."), "",
           "spell-out,literal-punctuation,no-punctuation,digits"},
          {"Vocal gesture", "", C, choice, wxTRANSLATE("Plays a vocal gesture, where supported."), "", "", "", 999,
           none, false, wxTRANSLATE("Currently gestures are only supported by the CereProc text-to-speech engine.")},
          {"Voice emphasis", "voice-stress", C, choice, wxTRANSLATE("The emphasis given to the content."), "",
           "normal,none,reduced,moderate,strong", "", 999},
          {"Voice emotion", "", C, choice, wxTRANSLATE("Applies an emotion to the voice, where supported."), "", "",
           "", 999, none, false, wxTRANSLATE("The value is specific to the current speech engine and voice.")},
          {"Voice family", "-epub-voice-family", C, choice,
           wxTRANSLATE("Provides control over the gender and type of voice used for TTS playback. For example, "
                       "\"young female 1\"."),
           "", "", "", 5, none, false,
           wxTRANSLATE("Enter specific voice names within single quotes, for example 'eSpeak-EN'.")},
          {"Voice pitch", "voice-pitch", C, choice, wxTRANSLATE("The pitch of the voice."), "",
           "x-low,low,medium,high,x-high,default", "", 999},
          {"Voice pitch contour", "", C, "pitchcontour",
           wxTRANSLATE("A set of targets at time positions in the speech output, conforming to the SSML definition "
                       "of pitch contour in the prosody element. Each target is a pair (time position,pitch). "
                       "Example: (0%,+20Hz) (10%,+30%) (40%,+10Hz)"),
           "", "", "", 999},
          {"Voice rate", "voice-rate", C, choice,
           wxTRANSLATE("Manipulates the rate of generated synthetic speech in terms of words per minute. Specify a "
                       "keyword from normal, x-slow, slow, medium, fast, x-fast, or a percentage. Not available "
                       "in Epub 3."),
           "", "normal,x-slow,slow,medium,fast,x-fast", "", 999},
          {"Voice variant", "", C, choice, wxTRANSLATE("Specifies a variation on the current voice."), "", "", "",
           999, none, false, wxTRANSLATE("The value is specific to the current speech engine and voice.")},
          {"Voice volume", "voice-volume", C, choice, wxTRANSLATE("The loudness of the voice."), "",
           "normal,silent,x-soft,soft,medium,loud,x-loud", "", 999}}},
        {wxTRANSLATE("Other Properties"),
         "importantproperties",
         {{"Page break inside", "page-break-inside", C, choice,
           wxTRANSLATE("Whether a page may break inside the element."), "", "auto,avoid,initial,inherit", "", 4},
          {"Letter spacing", "letter-spacing", C, choice, wxTRANSLATE("The space between letters."), "",
           "normal,initial,inherit", "", 4},
          {"Custom properties", "", F, multi,
           wxTRANSLATE("Custom CSS properties will be written to the 'style' attribute.")}}},
        {wxTRANSLATE("Metadata"),
         "metadata",
         {{"Description", "", G, multi, wxTRANSLATE("A description of the content."), "", "", "", 4},
          {"Author", "", G, multi, wxTRANSLATE("The author of the content."), "", "", "", 4},
          {"Keywords", "", G, multi, wxTRANSLATE("Comma-separated keywords."), "", "", "", 4}}},
    };
}

// Keeps the choices in the order written, unlike VocabularyChoices, so a scale such as
// "x-low,low,medium,high,x-high" stays a scale. Duplicates are kept as well.
wxArrayString SplitChoices(const wxString& text)
{
    wxArrayString choices;
    // The escape character '\0' turns escaping off, where wxSplit would otherwise treat a
    // backslash as one. A backslash is thus kept as text, and a choice cannot contain a comma.
    wxArrayString pieces = wxSplit(text, ',', '\0');
    for (size_t i = 0; i < pieces.GetCount(); ++i) {
        wxString piece = pieces[i];
        // Takes off blanks at both ends, so that "number, cardinal" gives "cardinal" without its
        // leading space. Blanks inside a piece stay.
        piece.Trim(true).Trim(false);
        // Tested after trimming, so a last piece of blanks is dropped too: "hidden," gives the
        // single choice "hidden". An empty piece elsewhere is kept, so "a,,b" gives three choices,
        // the middle one empty.
        if (piece.empty() && i + 1 == pieces.GetCount())
            continue;
        choices.Add(piece);
    }
    return choices;
}

// Returns the vocabulary as a sorted list, built anew on each call, so the caller may change it.
// Vocabulary::None gives an empty list; AddRow does not ask for that one.
wxArrayString VocabularyChoices(Vocabulary vocabulary)
{
    wxArrayString choices;
    if (vocabulary == Vocabulary::EpubTypes) {
        // The search before each addition is case-sensitive, so names differing in case alone
        // would both be kept. It runs through the whole list so far, which is cheap at this
        // length.
        for (const char* value : kPartitions)
            if (choices.Index(value, true) == wxNOT_FOUND)
                choices.Add(value);
    } else if (vocabulary == Vocabulary::Roles) {
        // Added as they stand, without a search for duplicates.
        for (const char* value : kRoles)
            choices.Add(value);
    } else if (vocabulary == Vocabulary::Languages) {
        // Each code offers its bare language too ("af" beside "af-ZA"); rows without a code add nothing.
        wxEncodingEnumeratorModule::InitEncodingTables();
        // Several codes can share a language, so the bare language may come up again and again;
        // the search below lets it in once.
        for (const wxString& code : wxEncodingEnumeratorModule::GetLanguageCodes()) {
            if (code.empty())
                continue;
            // For "af-ZA" this tries "af" and then "af-ZA". A code without a hyphen comes back
            // whole from BeforeFirst, so both values are equal and the second is turned away by
            // the search. With "en-US" and "en-GB" the list gains "en", "en-US" and "en-GB", the
            // second "en" being found already.
            for (const wxString& value : {code.BeforeFirst('-'), code})
                if (choices.Index(value, true) == wxNOT_FOUND)
                    choices.Add(value);
        }
    }
    // Puts a bare language before its regional codes, as "af" before "af-ZA". The comparison is
    // case-sensitive, so capitals sort ahead of small letters.
    choices.Sort();
    return choices;
}

// Turns one row into a description and appends it to the registry. The category is not a
// parameter: the caller must have its tlPropertyCategoryScope in place, because the tlProperty is
// made in here. The group and choices of the row are read through their first character, so they
// may be empty but must not be null.
void AddRow(wxRichTextHTMLPropertyDescriptionRegistry& registry, const StandardProperty& row,
            const wxString& categoryGroup)
{
    // The type of the value is settled here: a boolean for "Sentence" and a string for the other
    // rows, numbers included. The test goes by the name, so renaming that row without changing
    // this line would make its value an empty string. The second argument carries the row's name;
    // the tlProperty gets it no other way.
    wxVariant value = wxString(row.name) == "Sentence" ? wxVariant(false, row.name)
                                                       : wxVariant(wxString(row.defaultValue), row.name);
    // Looked up once, in the language active at this moment; the description keeps the resulting
    // text, so the locale has to be set before the registry is filled.
    wxString help = wxGetTranslation(row.help);
    // The one optional text tested as a pointer, since its default is null and not empty. The two
    // sentences are separate catalogue entries, so they are translated apart and joined by a
    // space.
    if (row.secondHelp)
        help << " " << wxGetTranslation(row.secondHelp);
    // Serves just to build the description, which holds a tlProperty of its own. Group and choices
    // are therefore set through GetProperty below; setting them on this local object would not
    // reach the description.
    tlProperty property(help, value, row.editor);
    wxRichTextHTMLPropertyDescription description(property, row.kind, row.htmlName);
    // "Language" gets "languageattribute" this way, while "Title" beside it has an empty group and
    // falls back to "importantattributes".
    description.GetProperty().SetGroup(*row.group ? wxString(row.group) : categoryGroup);
    // A row with neither text nor vocabulary gets no choices here, even if its editor is
    // "editablechoice", as with "Image source" or "Pause".
    if (*row.choices)
        description.GetProperty().SetChoices(SplitChoices(row.choices));
    else if (row.vocabulary != Vocabulary::None)
        description.GetProperty().SetChoices(VocabularyChoices(row.vocabulary));
    description.SetMinHTMLLevel(row.minLevel);
    // The description takes ownership of the new generator, so it is not deleted here. Other rows
    // keep the null generator they start with.
    if (row.phoneme)
        description.SetCodeGenerator(new wxRichTextPhonemePropertyCodeGenerator);
    // The registry stores its own copy, and the local description is destroyed on return. Whatever
    // belongs to the entry must be set before this call, since later changes to the local object
    // would be lost.
    registry.AddDescription(description);
}

} // namespace

// Appends to whatever the registry holds and clears nothing, so it is meant to run once: a second
// run would add each description again, and lookups would go on finding the first. The three
// tables are walked in a fixed order: element attributes, events, then the advanced, speech, other
// and metadata categories.
void wxRichTextHTMLPropertyDescriptionRegistry::InitStandardDescriptions()
{
    for (const StandardCategory& category : ElementCategories()) {
        // Must be made before the rows are added and lives until the end of this pass, so it is
        // gone before the next category makes its own. Declared outside the loop, it would hold
        // the first title for them all.
        tlPropertyCategoryScope scope(category.category);
        for (const StandardProperty& row : category.rows)
            AddRow(*this, row, category.group);
    }
    for (const EventCategory& category : EventCategories()) {
        tlPropertyCategoryScope scope(category.category);
        // Each event is widened to a StandardProperty on the spot. The fields left out take their
        // defaults: no group of its own, no choices, an empty value and level 5. "onclick" thus
        // becomes both the property's name and the attribute, in the group "mouseevents".
        for (const EventRow& event : category.rows)
            AddRow(*this,
                   StandardProperty{event.attribute, event.attribute,
                                    wxRichTextHTMLPropertyDescription::KindAttribute, "multiline", event.help},
                   category.group);
    }
    // Comes last, so a property added to these categories does not move the element attributes or
    // events before it.
    for (const StandardCategory& category : LaterCategories()) {
        tlPropertyCategoryScope scope(category.category);
        for (const StandardProperty& row : category.rows)
            AddRow(*this, row, category.group);
    }
}

// Gives callers outside this file the names without the registry, so it works before
// InitStandardDescriptions has run. The array is a fresh copy; changing it does not touch the
// choices of "Epub type".
wxArrayString GetEpubTypeNames()
{
    wxArrayString names = VocabularyChoices(Vocabulary::EpubTypes);
    names.Sort();
    return names;
}
