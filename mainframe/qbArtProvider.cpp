/*
 * Turns art ids into bitmaps by rendering small SVG drawings that are held in the code as string
 * literals. Macros supply the shapes that several icons share, and two constant tables pair each
 * id with its drawing, the second holding replacements for a dark colour scheme. A request without
 * a size first gets one from its client; it then picks up the current colour scheme and ends in
 * CreateBitmapForScheme, where the id is looked up, the width settled and the SVG rendered. An id
 * without a drawing, or a width that the id does not allow, gives wxNullBitmap. Nothing is stored
 * between calls, so they may come in any order.
 */
#include "mainframe/qbArtProvider.h"

#include "foundation/DisplayScaling.h"
#include "foundation/SystemColours.h"
#include "ui/BitmapConversions.h"

#include <wx/bmpbndl.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Shared parts of the drawings, on a 24 by 24 grid.
#define PAGE                                                                                                 \
    "<path d='M5 2.5h9l5 5v14H5z' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.2'/>"                      \
    "<path d='M14 2.5v5h5' fill='#dfe6ee' stroke='#4a5a6a' stroke-width='1.2'/>"
// Belongs after PAGE in an entry: SVG paints later elements over earlier ones, so the filled sheet
// would hide lines placed before it. The same order holds for every badge or overlay in the table,
// which comes after the shape it sits on.
#define PAGE_LINES "<path d='M8 11.5h8M8 14.5h8M8 17.5h5' stroke='#7f8c99' stroke-width='1.3'/>"
// The body fills y 7.5 to 20.5 with a crease at 9.5. Overlays are placed to suit that: the disc of
// wxART_HELP_FOLDER, centred at y 15 with radius 4.2, spans 10.8 to 19.2 and so stays below the
// crease.
#define FOLDER                                                                                               \
    "<path d='M2 5.5h7l2 2h11v13H2z' fill='#f2c24b' stroke='#9a6c0e' stroke-width='1.2'/>"                   \
    "<path d='M2 9.5h20' stroke='#d9a52c' stroke-width='1.2'/>"
// The cover comes first and the page edge along its foot second. The cover spans x 5 to 18 and y
// 2.5 to 18.5, which is the area an entry can draw on, as qbART_LAUNCH does with a white triangle
// between y 8 and 16.
#define BOOK                                                                                                 \
    "<path d='M5 2.5h13v16H7a2 2 0 0 0-2 2z' fill='#3b6fb3' stroke='#1e3d66' stroke-width='1.2'/>"           \
    "<path d='M5 20.5a2 2 0 0 1 2-2h11v3H7a2 2 0 0 1-2-1z' fill='#f4f4f4' stroke='#1e3d66' "                 \
    "stroke-width='1.2'/>"
// The centre is given as bare numbers, because # turns each argument into text that joins the
// neighbouring literals. PLUS(17, 17) gives the path M17 17m-2.8 0h5.6m-2.8-2.8v5.6: a bar from x
// 14.2 to 19.8, then a step back to the middle and a bar from y 14.2 to 19.8. With radius 5 and
// its outline the disc reaches 5.5 from the centre, so a centre beyond 18.5 would be cut off at
// the edge of the grid.
#define PLUS(x, y)                                                                                           \
    "<circle cx='" #x "' cy='" #y "' r='5' fill='#2e9a3e' stroke='#1d6a28'/>"                                \
    "<path d='M" #x " " #y "m-2.8 0h5.6m-2.8-2.8v5.6' stroke='#fff' stroke-width='1.8'/>"
// The shaft runs from x 4 to 15 while the head starts at 13, so the two overlap by 2 units and no
// gap shows between them at any size. The other three arrows are the same figure mirrored or
// turned; a change to one needs the matching change in the rest to keep the set even.
#define ARROW_RIGHT                                                                                          \
    "<path d='M4 12h11' stroke='#2b6cb8' stroke-width='3'/><path d='M13 6l7 6-7 6z' fill='#2b6cb8'/>"
#define ARROW_LEFT                                                                                           \
    "<path d='M9 12h11' stroke='#2b6cb8' stroke-width='3'/><path d='M11 6l-7 6 7 6z' fill='#2b6cb8'/>"
#define ARROW_UP                                                                                             \
    "<path d='M12 9v11' stroke='#2b6cb8' stroke-width='3'/><path d='M6 11l6-7 6 7z' fill='#2b6cb8'/>"
#define ARROW_DOWN                                                                                           \
    "<path d='M12 4v11' stroke='#2b6cb8' stroke-width='3'/><path d='M6 13l6 7 6-7z' fill='#2b6cb8'/>"
// The handle starts 3.2 right and 3.2 down from the centre, about 4.5 along the diagonal, which is
// the lens's radius, so it begins on the rim. It ends 7.7 from the centre on both axes:
// MAGNIFIER(14, 15) reaches 21.7 and 22.7, close to the edge of the grid, so there is little room
// to move it further right or down.
#define MAGNIFIER(x, y)                                                                                      \
    "<circle cx='" #x "' cy='" #y "' r='4.5' fill='#e8f2fc' stroke='#334' stroke-width='1.8'/>"              \
    "<path d='M" #x " " #y "m3.2 3.2l4.5 4.5' stroke='#334' stroke-width='2.6'/>"

// The darker back comes first and the lighter front flap covers its lower part; swapping the two
// paths would put the back over the flap.
#define OPEN_FOLDER                                                                                          \
    "<path d='M2 5.5h7l2 2h9v3H6l-4 10z' fill='#d9a52c' stroke='#9a6c0e' stroke-width='1.2'/>"               \
    "<path d='M6 10.5h16l-4 10H2z' fill='#f6d06a' stroke='#9a6c0e' stroke-width='1.2'/>"
// A large letter A that ends at x 15.5, leaving the lower right for whatever the entry adds: a
// second, smaller letter, a gear or a pencil.
#define FONT_LETTERS                                                                                         \
    "<path d='M2.5 20L8 5h2l5.5 15' fill='none' stroke='#3a4652' stroke-width='2.4'/>"                       \
    "<path d='M5 14.5h8' stroke='#3a4652' stroke-width='2'/>"
// Takes bare numbers for its centre, as PLUS does. The disc reaches 5 from the centre with its
// outline, so SMALL_GEAR(18, 17) ends at x 23, inside the grid.
#define SMALL_GEAR(x, y)                                                                                     \
    "<circle cx='" #x "' cy='" #y "' r='4.5' fill='#8796a5' stroke='#3a4652'/>"                              \
    "<circle cx='" #x "' cy='" #y "' r='1.6' fill='#fff'/>"
// Has a fixed place, unlike the badges that take a centre. Its points run from (12, 21) to the far
// corner at (24, 12), which already touches the right edge of the grid, so it cannot move right
// without being clipped.
#define PENCIL "<path d='M12 21l1-4 8-8 3 3-8 8z' fill='#f2c24b' stroke='#6a4a0a' stroke-width='1'/>"
// Lies at y 22.5, under letters that end at 20.5, so it reads as a separate rule and not as an
// underline of the letter.
#define BASELINE "<path d='M2 22.5h20' stroke='#9aa5b0' stroke-width='1.2'/>"
// Used alone for the unchecked state and with a tick over it for the checked one. Sharing the box
// keeps both states on the same outline, so a control does not seem to shift when it is toggled.
#define TICK_BOX                                                                                             \
    "<rect x='3.5' y='3.5' width='17' height='17' rx='2' fill='#fdfdfd' stroke='#4a5a6a' "                   \
    "stroke-width='1.6'/>"
// The empty button is this circle alone and the selected one adds a dot of radius 4 at the same
// centre, (12, 12). Moving the circle means moving the dot in the table entry too.
#define RADIO "<circle cx='12' cy='12' r='8.5' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.6'/>"
// Both arguments must be quoted string literals, even the width, because they are joined to the
// literals beside them without #. CROSS("#4a5a6a", "2.6") compiles; a bare 2.6 would not.
#define CROSS(colour, width)                                                                                 \
    "<path d='M7.5 7.5l9 9M16.5 7.5l-9 9' stroke='" colour "' stroke-width='" width "'/>"
// The argument is the path data as a quoted literal. Several lines fit in one call, since each M
// starts a new stroke: "M3 5h18M3 14h18" draws two full lines, at y 5 and 14.
#define TEXT_LINES(d) "<path d='" d "' stroke='#3a4652' stroke-width='2'/>"
// The same strokes in the accent blue. The alignment icons share their dark full lines at y 5 and
// 14 and differ in where these 12-unit lines start: x 3 for left, 6 for centre and 9 for right, so
// that they end at 15, 18 and 21.
#define SHORT_LINES(d) "<path d='" d "' stroke='#2b6cb8' stroke-width='2'/>"
// The two numbers are where the heads meet the shaft, not the tips, which lie 3 units further out.
// SPACING_ARROW(7.5, 16.5) therefore reaches from y 4.5 to 19.5, and the widest one in use, (5.5,
// 18.5), from 2.5 to 21.5. The arrow stays left of x 7, clear of the text lines that start at 9.
// The numbers are written without quotes.
#define SPACING_ARROW(top, bottom)                                                                           \
    "<path d='M4.5 " #top "V" #bottom "' stroke='#2b6cb8' stroke-width='1.6'/>"                              \
    "<path d='M2.2 " #top "l2.3-3 2.3 3zM2.2 " #bottom "l2.3 3 2.3-3z' fill='#2b6cb8'/>"
// The outline is 2 units wide and centred on 3 and 21, so its inner edge lies at 4 and 20. Lines
// added inside are measured from that edge when they must not run over the border.
#define TABLE_BOX(stroke)                                                                                    \
    "<rect x='3' y='3' width='18' height='18' fill='#fdfdfd' stroke='" stroke "' stroke-width='2'/>"
// Stands for a border that is not set. In the outline icons the path M4 12h16 runs from x 4 to 20,
// just filling the inside of TABLE_BOX without crossing its coloured edge.
#define DASHED(d) "<path d='" d "' stroke='#9aa5b0' stroke-width='1' stroke-dasharray='1.5 1.5'/>"
// The colours are parameters so that one shape serves both schemes: Drawings passes a light
// background with dark dots, and DarkDrawings the reverse under the same id. All three are quoted
// literals.
#define ELLIPSIS(back, edge, dots)                                                                           \
    "<rect x='1.5' y='6.5' width='21' height='11' rx='3' fill='" back "' stroke='" edge "'/>"                \
    "<circle cx='6.5' cy='12' r='1.8' fill='" dots "'/><circle cx='12' cy='12' r='1.8' fill='" dots "'/>"    \
    "<circle cx='17.5' cy='12' r='1.8' fill='" dots "'/>"
// Its light and inverse looks are two separate ids in Drawings, so here the caller picks the look
// by id and the dark flag makes no difference.
#define HAMBURGER(back, edge, bars)                                                                          \
    "<rect x='1.5' y='1.5' width='21' height='21' rx='3' fill='" back "' stroke='" edge "'/>"                \
    "<path d='M6 7h12M6 12h12M6 17h12' stroke='" bars "' stroke-width='2.4'/>"

// One row of a drawing table. Both members point at string literals, which live as long as the
// program, so rows and pointers to them can be handed around without copying or freeing.
struct Art
{
    // The key that the lookups compare with the requested id as a whole and with regard to case.
    // Ids should be unique within a table, because the search stops at the first match and a later
    // duplicate would never be drawn.
    const char* id;
    // Only the inner elements, in coordinates from 0 to 24; CreateBitmapForScheme puts the svg
    // element around them. Attributes use single quotes so that the text needs no escapes inside a
    // C++ literal.
    const char* body;
};

// clang-format off
const Art Drawings[] = {
    {"qbART_QUOBE", "<rect x='1.5' y='1.5' width='21' height='21' rx='4' fill='#2f5f9e' stroke='#17345c'/>"
        "<circle cx='11.5' cy='11' r='5.5' fill='none' stroke='#fff' stroke-width='2.6'/><path d='M14 14l5 5' stroke='#fff' stroke-width='2.8'/>"},
    {"wxART_NEW", PAGE PAGE_LINES PLUS(17, 17)},
    {"wxART_FILE_OPEN", OPEN_FOLDER},
    {"wxART_FILE_SAVE", "<path d='M3 3h15l3 3v15H3z' fill='#3b6fb3' stroke='#1e3d66' stroke-width='1.2'/>"
        "<rect x='7' y='3.5' width='9' height='6' fill='#dfe6ee'/><rect x='13' y='4.5' width='2' height='4' fill='#3b6fb3'/>"
        "<rect x='6' y='13' width='12' height='7.5' fill='#fdfdfd'/><path d='M8 15.5h8M8 18h8' stroke='#9aa' stroke-width='1'/>"},
    {"wxART_FILE_SAVE_AS", "<path d='M3 3h15l3 3v15H3z' fill='#3b6fb3' stroke='#1e3d66' stroke-width='1.2'/>"
        "<rect x='7' y='3.5' width='9' height='6' fill='#dfe6ee'/><rect x='6' y='13' width='12' height='7.5' fill='#fdfdfd'/>" PENCIL},
    {"wxART_UNDO", "<path d='M8 8h7a5 5 0 0 1 0 10H9' fill='none' stroke='#2b6cb8' stroke-width='3'/><path d='M9 2.5L2.5 8 9 13.5z' fill='#2b6cb8'/>"},
    {"wxART_REDO", "<path d='M16 8H9a5 5 0 0 0 0 10h6' fill='none' stroke='#2b6cb8' stroke-width='3'/><path d='M15 2.5L21.5 8 15 13.5z' fill='#2b6cb8'/>"},
    {"wxART_COPY", "<path d='M3 2.5h10v14H3z' fill='#eef2f6' stroke='#4a5a6a' stroke-width='1.2'/>"
        "<path d='M9 7.5h12v14H9z' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.2'/><path d='M11.5 11.5h7M11.5 14.5h7M11.5 17.5h5' stroke='#7f8c99' stroke-width='1.2'/>"},
    {"wxART_CUT", "<circle cx='6.5' cy='18' r='3.2' fill='none' stroke='#c0392b' stroke-width='2'/><circle cx='17.5' cy='18' r='3.2' fill='none' stroke='#c0392b' stroke-width='2'/>"
        "<path d='M8.5 15.5L17 2.5M15.5 15.5L7 2.5' stroke='#4a5a6a' stroke-width='2'/>"},
    {"wxART_PASTE", "<rect x='4' y='4' width='16' height='18' rx='2' fill='#c89a5a' stroke='#6a4a1a' stroke-width='1.2'/>"
        "<rect x='8' y='2' width='8' height='4' rx='1' fill='#aab' stroke='#556' stroke-width='1'/><rect x='7' y='8' width='10' height='11' fill='#fdfdfd'/>"
        "<path d='M9 11h6M9 13.5h6M9 16h4' stroke='#7f8c99' stroke-width='1.1'/>"},
    {"wxART_PRINT", "<rect x='6' y='2.5' width='12' height='7' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.2'/>"
        "<rect x='2.5' y='9' width='19' height='8' rx='2' fill='#8796a5' stroke='#3a4652' stroke-width='1.2'/>"
        "<rect x='6' y='14' width='12' height='7.5' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.2'/><circle cx='18.5' cy='11.5' r='1' fill='#7f7'/>"},
    {"wxART_DELETE", "<circle cx='12' cy='12' r='9.5' fill='#d9443a' stroke='#8e211a' stroke-width='1.2'/><path d='M8 8l8 8M16 8l-8 8' stroke='#fff' stroke-width='2.6'/>"},
    {"wxART_GO_HOME", "<path d='M2 12L12 3l10 9' fill='none' stroke='#8e2f22' stroke-width='2.4'/><path d='M5 11v10h14V11l-7-6z' fill='#f4e3c1' stroke='#6a4a1a' stroke-width='1.2'/>"
        "<rect x='10' y='14' width='4' height='7' fill='#8e5a2a'/>"},
    {"wxART_PREFERENCES", "<circle cx='12' cy='12' r='6.5' fill='#8796a5' stroke='#3a4652' stroke-width='1.2'/>"
        "<path d='M12 1.5v4M12 18.5v4M1.5 12h4M18.5 12h4M4.6 4.6l2.8 2.8M16.6 16.6l2.8 2.8M4.6 19.4l2.8-2.8M16.6 7.4l2.8-2.8' stroke='#3a4652' stroke-width='3'/>"
        "<circle cx='12' cy='12' r='2.8' fill='#fdfdfd' stroke='#3a4652' stroke-width='1.2'/>"},
    {"wxART_HELP", "<circle cx='12' cy='12' r='10' fill='#2f74c8' stroke='#174a8a' stroke-width='1.2'/>"
        "<path d='M8.8 9a3.3 3.3 0 1 1 4.8 3c-1.2.7-1.6 1.3-1.6 2.6' fill='none' stroke='#fff' stroke-width='2.4'/><circle cx='12' cy='18' r='1.5' fill='#fff'/>"},
    {"wxART_INFORMATION", "<circle cx='12' cy='12' r='10' fill='#2f74c8' stroke='#174a8a' stroke-width='1.2'/><circle cx='12' cy='7' r='1.7' fill='#fff'/><path d='M12 10.5v8' stroke='#fff' stroke-width='3'/>"},
    {"wxART_QUESTION", "<circle cx='12' cy='12' r='10' fill='#2f74c8' stroke='#174a8a' stroke-width='1.2'/>"
        "<path d='M8.8 9a3.3 3.3 0 1 1 4.8 3c-1.2.7-1.6 1.3-1.6 2.6' fill='none' stroke='#fff' stroke-width='2.4'/><circle cx='12' cy='18' r='1.5' fill='#fff'/>"},
    {"wxART_WARNING", "<path d='M12 2L23 21H1z' fill='#f2b629' stroke='#8a5e00' stroke-width='1.2'/><path d='M12 8v7' stroke='#222' stroke-width='2.6'/><circle cx='12' cy='18' r='1.5' fill='#222'/>"},
    {"wxART_ERROR", "<circle cx='12' cy='12' r='10' fill='#d9443a' stroke='#8e211a' stroke-width='1.2'/><path d='M12 6v8' stroke='#fff' stroke-width='3'/><circle cx='12' cy='17.5' r='1.6' fill='#fff'/>"},
    {"wxART_HELP_BOOK", BOOK "<path d='M9 7h6M9 10h6' stroke='#fff' stroke-width='1.3'/>"},
    {"wxART_RICHTEXT_SEARCH", MAGNIFIER(10, 10)},
    {"wxART_PREVIEW_DOCUMENT", PAGE PAGE_LINES MAGNIFIER(14, 15)},
    {"wxART_GO_BACK", ARROW_LEFT},
    {"wxART_GO_FORWARD", ARROW_RIGHT},
    {"wxART_LEFT_ARROW", ARROW_LEFT},
    {"wxART_RIGHT_ARROW", ARROW_RIGHT},
    {"wxART_GO_UP", ARROW_UP},
    {"wxART_GO_DOWN", ARROW_DOWN},
    {"wxART_RICHTEXT_INSERT_PICTURE", "<rect x='2.5' y='4.5' width='19' height='15' fill='#bfe1ff' stroke='#3a4652' stroke-width='1.2'/>"
        "<path d='M3 19l6-7 4 4 3-3 5 6z' fill='#3c9a4a'/><circle cx='16.5' cy='8.5' r='2' fill='#f2c24b'/>"},
    {"wxART_RICHTEXT_INSERT_MEDIA_OBJECT", "<rect x='2.5' y='4.5' width='19' height='15' rx='2' fill='#2f3a46' stroke='#111' stroke-width='1.2'/><path d='M10 8.5v7l6-3.5z' fill='#fff'/>"},
    {"wxART_RICHTEXT_INSERT_URL", "<path d='M10 14l4-4' stroke='#2b6cb8' stroke-width='2.2'/>"
        "<path d='M11 7.5l2-2a4 4 0 0 1 5.7 5.7l-2 2M13 16.5l-2 2a4 4 0 0 1-5.7-5.7l2-2' fill='none' stroke='#2b6cb8' stroke-width='2.4'/>"},
    {"wxART_RICHTEXT_EDITING_FONT", FONT_LETTERS "<path d='M15 20l3.5-9h1.5l3.5 9M16.3 17h5' fill='none' stroke='#2b6cb8' stroke-width='1.6'/>"},
    {"wxART_RICHTEXT_FAVOURITES", "<path d='M12 2.5l2.9 6 6.6.8-4.9 4.5 1.3 6.5L12 17l-5.9 3.3 1.3-6.5-4.9-4.5 6.6-.8z' fill='#f2c24b' stroke='#8a5e00' stroke-width='1.2'/>"},
    {"wxART_RICHTEXT_CHECK_SPELLING", "<path d='M2.5 14L6 4h1.5L11 14M3.8 10.5h5.9' fill='none' stroke='#3a4652' stroke-width='1.8'/>"
        "<path d='M12 15l3.5 4 7-10' fill='none' stroke='#2e9a3e' stroke-width='2.6'/>"},
    {"wxART_RICHTEXT_INSERT_SYMBOL", "<rect x='2.5' y='2.5' width='19' height='19' rx='2' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.2'/>"
        "<path d='M8 18.5h3v-2.5a5 5 0 1 1 2 0v2.5h3' fill='none' stroke='#7a3b8f' stroke-width='1.8'/>"},
    {"wxART_RICHTEXT_INSERT_DRAWING", "<rect x='2.5' y='3.5' width='19' height='17' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.2'/>"
        "<circle cx='8.5' cy='10' r='3.5' fill='#bfe1ff' stroke='#2b6cb8' stroke-width='1.3'/><rect x='11.5' y='11.5' width='7' height='6' fill='#f6d06a' stroke='#9a6c0e' stroke-width='1.3'/>"},
    {"wxART_RICHTEXT_INSERT_PAGE_LINK", PAGE "<path d='M9.5 15l4-4' stroke='#2b6cb8' stroke-width='1.8'/>"
        "<path d='M10.5 10l1.5-1.5a2.8 2.8 0 0 1 4 4L14.5 14M13.5 17l-1.5 1.5a2.8 2.8 0 0 1-4-4L9.5 13' fill='none' stroke='#2b6cb8' stroke-width='1.8'/>"},
    {"wxART_RICHTEXT_INSERT_BOOKMARK", "<path d='M6.5 2.5h11v19l-5.5-5-5.5 5z' fill='#d9443a' stroke='#8e211a' stroke-width='1.2'/>"},
    {"wxART_RICHTEXT_INSERT_PAGE_BREAK", "<path d='M5 2.5v7h14v-7M5 21.5v-7h14v7' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.2'/>"
        "<path d='M2 12h3M7.5 12h3M13.5 12h3M19 12h3' stroke='#2b6cb8' stroke-width='1.8'/>"},
    {"wxART_RICHTEXT_INSERT_HRULE", "<path d='M3 6.5h18M3 17.5h12' stroke='#9aa5b0' stroke-width='1.4'/><path d='M2 12h20' stroke='#3a4652' stroke-width='2.6'/>"},
    {"wxART_RICHTEXT_INSERT_COMMENT", "<path d='M3 4.5h18v11H10l-5 4.5v-4.5H3z' fill='#fdf5c4' stroke='#8a7a2a' stroke-width='1.2'/><path d='M6.5 8.5h11M6.5 11.5h7' stroke='#8a7a2a' stroke-width='1.3'/>"},
    {"wxART_RICHTEXT_INSERT_CONDITION", "<path d='M12 2.5l9.5 9.5-9.5 9.5L2.5 12z' fill='#d7ecfb' stroke='#2b6cb8' stroke-width='1.3'/>"
        "<path d='M9.8 9.5a2.3 2.3 0 1 1 3.3 2.1c-.8.5-1.1.9-1.1 1.8' fill='none' stroke='#2b6cb8' stroke-width='1.8'/><circle cx='12' cy='16.3' r='1.1' fill='#2b6cb8'/>"},
    {"wxART_RICHTEXT_INSERT_FOOTNOTE", PAGE "<path d='M8 9h8M8 12h8' stroke='#7f8c99' stroke-width='1.3'/><path d='M8 16.5h4' stroke='#4a5a6a' stroke-width='1'/>"
        "<path d='M8 19h7' stroke='#7f8c99' stroke-width='1'/><path d='M16.5 7.5v3' stroke='#c0392b' stroke-width='1.4'/>"},
    {"wxART_RICHTEXT_INSERT_INDEX_ENTRY", PAGE "<path d='M8 10.5h2M8 13.5h2M8 16.5h2' stroke='#2b6cb8' stroke-width='1.6'/><path d='M11.5 10.5h5M11.5 13.5h5M11.5 16.5h4' stroke='#7f8c99' stroke-width='1.3'/>"},
    {"wxART_RICHTEXT_INSERT_HTML_OBJECT", "<rect x='2.5' y='4.5' width='19' height='15' rx='1.5' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.2'/>"
        "<path d='M9 8.5L5.5 12 9 15.5M15 8.5l3.5 3.5-3.5 3.5' fill='none' stroke='#c0392b' stroke-width='1.8'/>"},
    {"wxART_RICHTEXT_INSERT_TABLE", "<rect x='2.5' y='3.5' width='19' height='17' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.2'/><rect x='2.5' y='3.5' width='19' height='4.5' fill='#8fb3dd' stroke='#4a5a6a' stroke-width='1.2'/>"
        "<path d='M2.5 12.5h19M2.5 16.5h19M9 3.5v17M15 3.5v17' stroke='#4a5a6a' stroke-width='1'/>"},
    {"wxART_RICHTEXT_INSERT_TEXT_BOX", "<rect x='3.5' y='4.5' width='17' height='15' fill='#fdfdfd' stroke='#2b6cb8' stroke-width='1.4' stroke-dasharray='2.5 1.5'/>"
        "<path d='M8 8.5h8M12 8.5v8' stroke='#3a4652' stroke-width='2'/>"},
    {"wxART_RICHTEXT_CLEAR_FORMATTING", "<path d='M4 5h11M9.5 5v12' stroke='#3a4652' stroke-width='2.4'/><path d='M14 13l7 7M21 13l-7 7' stroke='#d9443a' stroke-width='2.4'/>"},
    {"wxART_RICHTEXT_DOCUMENT_PROPERTIES", PAGE PAGE_LINES SMALL_GEAR(17, 17)},
    {"qbART_PROJECT_PROPERTIES", BOOK "<circle cx='17' cy='16' r='5' fill='#8796a5' stroke='#3a4652'/><circle cx='17' cy='16' r='1.8' fill='#fff'/>"},
    {"qbART_EDIT_COVER", "<rect x='4' y='2.5' width='15' height='19' fill='#7a3b8f' stroke='#3e1a4b' stroke-width='1.2'/>"
        "<rect x='7' y='6' width='9' height='7' fill='#f2c24b'/><path d='M7 16h9M7 18.5h6' stroke='#fff' stroke-width='1.3'/>"},
    {"qbART_EDIT_HTML", PAGE "<path d='M10 10.5l-3 3.5 3 3.5M14 10.5l3 3.5-3 3.5' fill='none' stroke='#c0392b' stroke-width='1.8'/>"},
    {"qbART_CONVERT", "<path d='M5 10a7 7 0 0 1 12.5-3.5' fill='none' stroke='#2e9a3e' stroke-width='2.6'/><path d='M20 3v6h-6z' fill='#2e9a3e'/>"
        "<path d='M19 14a7 7 0 0 1-12.5 3.5' fill='none' stroke='#2b6cb8' stroke-width='2.6'/><path d='M4 21v-6h6z' fill='#2b6cb8'/>"},
    {"qbART_COMPILE", BOOK "<path d='M16 9l-4 6h3l-2 6 6-8h-3l2-4z' fill='#f2c24b' stroke='#8a5e00' stroke-width='0.8'/>"},
    {"qbART_CHECK", "<circle cx='12' cy='12' r='10' fill='#2e9a3e' stroke='#1d6a28' stroke-width='1.2'/><path d='M6.5 12.5l4 4 7-8' fill='none' stroke='#fff' stroke-width='2.8'/>"},
    {"qbART_LAUNCH", BOOK "<path d='M12 8v8l6-4z' fill='#fff'/>"},
    {"qbART_UPLOAD", "<path d='M3 15v5.5h18V15' fill='none' stroke='#4a5a6a' stroke-width='2'/>" ARROW_UP},
    {"qbART_PREVIOUS_DOCUMENT", PAGE "<path d='M16 15H9' stroke='#2b6cb8' stroke-width='2.6'/><path d='M10.5 10.5L5.5 15l5 4.5z' fill='#2b6cb8'/>"},
    {"qbART_NEXT_DOCUMENT", PAGE "<path d='M8 15h7' stroke='#2b6cb8' stroke-width='2.6'/><path d='M13.5 10.5l5 4.5-5 4.5z' fill='#2b6cb8'/>"},
    {"qbART_NEW_DOCUMENT", PAGE PAGE_LINES PLUS(17, 17)},
    {"qbART_DOCUMENT_MOVE_UP", ARROW_UP},
    {"qbART_DOCUMENT_MOVE_DOWN", ARROW_DOWN},
    {"qbART_DOCUMENT_MOVE_LEFT", ARROW_LEFT},
    {"qbART_DOCUMENT_MOVE_RIGHT", ARROW_RIGHT},
    {"qbART_DOCUMENT_PROJECT", BOOK},
    {"qbART_DOCUMENT_CLOSED_FOLDER", FOLDER},
    {"qbART_DOCUMENT_TEXT", PAGE PAGE_LINES},
    {"qbART_DOCUMENT_TEXT_SECTION", PAGE "<path d='M8 9.5h8' stroke='#2b6cb8' stroke-width='2.2'/>" PAGE_LINES},
    {"qbART_DOCUMENT_FIXED_LAYOUT", PAGE "<rect x='7.5' y='10' width='5' height='4' fill='#bfe1ff' stroke='#2b6cb8'/><path d='M14 11h2.5M14 13h2.5M7.5 17h9' stroke='#7f8c99' stroke-width='1.2'/>"},
    {"qbART_DOCUMENT_DESKTOP", "<rect x='2' y='3.5' width='20' height='13' rx='1.5' fill='#3b6fb3' stroke='#1e3d66' stroke-width='1.2'/><path d='M12 16.5v3M7 21h10' stroke='#4a5a6a' stroke-width='2'/>"},
    {"qbART_DOCUMENT_SHORTCUT", PAGE "<path d='M8 19v-3a4 4 0 0 1 4-4h3' fill='none' stroke='#2b6cb8' stroke-width='2'/><path d='M14 9l4 3-4 3z' fill='#2b6cb8'/>"},
    {"qbART_DOCUMENT_FONT", "<path d='M4 21L11 3h2l7 18' fill='none' stroke='#3a4652' stroke-width='2.6'/><path d='M7.5 14h9' stroke='#3a4652' stroke-width='2.2'/>"},
    {"qbART_DOCUMENT_LEXICON", BOOK "<path d='M9 7.5h6M9 10.5h4' stroke='#fff' stroke-width='1.3'/><path d='M14 12.5c2 1 2 4 0 5' fill='none' stroke='#f2c24b' stroke-width='1.5'/>"},
    {"qbART_DOCUMENT_STORYBOARD", "<rect x='2.5' y='3.5' width='8.5' height='7.5' fill='#fdf5c4' stroke='#8a7a2a'/><rect x='13' y='3.5' width='8.5' height='7.5' fill='#d7ecfb' stroke='#2b6cb8'/>"
        "<rect x='2.5' y='13' width='8.5' height='7.5' fill='#dff3df' stroke='#2e9a3e'/><rect x='13' y='13' width='8.5' height='7.5' fill='#fbdada' stroke='#c0392b'/>"},
    {"qbART_SHOW_SPEECH_SOURCE", PAGE "<path d='M10 10.5l-3 3.5 3 3.5M14 10.5l3 3.5-3 3.5' fill='none' stroke='#4a5a6a' stroke-width='1.8'/>"},
    {"qbART_PREVIEW_SPEECH", "<path d='M3 9h4l5-4.5v15L7 15H3z' fill='#4a5a6a'/><path d='M15 8.5a5 5 0 0 1 0 7M17.5 6a8.5 8.5 0 0 1 0 12' fill='none' stroke='#2b6cb8' stroke-width='1.8'/>"},
    {"qbART_GENERATE_SPEECH", "<path d='M3 9h4l5-4.5v15L7 15H3z' fill='#4a5a6a'/>" PLUS(18, 12)},
    {"qbART_NAMES", PAGE "<circle cx='12' cy='12' r='2.5' fill='#7a3b8f'/><path d='M8 18.5a4 4 0 0 1 8 0' fill='#7a3b8f'/>"},
    {"qbART_STOP_PROCESSING", "<path d='M8 1.5h8l6.5 6.5v8L16 22.5H8L1.5 16V8z' fill='#d9443a' stroke='#8e211a' stroke-width='1.2'/><rect x='7.5' y='7.5' width='9' height='9' fill='#fff'/>"},
    {"qbART_CHECK_BOOK_SUCCESS", "<circle cx='12' cy='12' r='10' fill='#2e9a3e' stroke='#1d6a28' stroke-width='1.2'/><path d='M6.5 12.5l4 4 7-8' fill='none' stroke='#fff' stroke-width='2.8'/>"},
    {"qbART_CHECK_BOOK_FAILURE", "<circle cx='12' cy='12' r='10' fill='#d9443a' stroke='#8e211a' stroke-width='1.2'/><path d='M8 8l8 8M16 8l-8 8' stroke='#fff' stroke-width='2.8'/>"},
    {"wxART_PLUS", "<circle cx='12' cy='12' r='9.5' fill='#2e9a3e' stroke='#1d6a28' stroke-width='1.2'/><path d='M12 6.5v11M6.5 12h11' stroke='#fff' stroke-width='3'/>"},
    {"wxART_HARDDISK", "<rect x='2.5' y='7.5' width='19' height='10' rx='2' fill='#8796a5' stroke='#3a4652' stroke-width='1.2'/><path d='M5 14h8' stroke='#dfe6ee' stroke-width='1.5'/><circle cx='18' cy='14' r='1.3' fill='#7f7'/>"},
    {"wxART_FOLDER", FOLDER},
    {"wxART_FOLDER_OPEN", OPEN_FOLDER},
    {"wxART_REMOVABLE", "<rect x='7' y='8.5' width='10' height='13' rx='1.5' fill='#3b6fb3' stroke='#1e3d66' stroke-width='1.2'/>"
        "<rect x='9' y='2.5' width='6' height='6' fill='#dfe6ee' stroke='#4a5a6a' stroke-width='1.2'/><path d='M10.5 4.5h1M12.5 4.5h1' stroke='#4a5a6a' stroke-width='1.2'/>"},
    {"wxART_CDROM", "<circle cx='12' cy='12' r='10' fill='#dfe6ee' stroke='#4a5a6a' stroke-width='1.2'/><circle cx='12' cy='12' r='6' fill='#bfe1ff'/><circle cx='12' cy='12' r='2.5' fill='#fff' stroke='#4a5a6a' stroke-width='1.2'/>"},
    {"wxART_FLOPPY", "<path d='M3 3h15l3 3v15H3z' fill='#2f3a46' stroke='#111' stroke-width='1.2'/><rect x='7' y='3.5' width='9' height='6' fill='#c0c8d0'/><rect x='6' y='13' width='12' height='7.5' fill='#fdfdfd'/>"},
    {"wxART_NORMAL_FILE", PAGE},
    {"wxART_EXECUTABLE_FILE", PAGE "<rect x='7' y='11' width='10' height='8' rx='1' fill='#2f3a46'/><path d='M9 13.5l2 1.5-2 1.5M12.5 17.5h3' fill='none' stroke='#7f7' stroke-width='1.2'/>"},
    {"wxART_AUI_CLOSE_INACTIVE", "<rect x='2.5' y='2.5' width='19' height='19' rx='3' fill='#eef2f6' stroke='#c9d2db'/>" CROSS("#4a5a6a", "2.6")},
    {"wxART_AUI_RESTORE_INACTIVE", "<rect x='8.5' y='3.5' width='12' height='10' fill='#eef2f6' stroke='#4a5a6a' stroke-width='2'/>"
        "<rect x='3.5' y='9.5' width='12' height='10' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='2'/><path d='M3.5 11h12' stroke='#4a5a6a' stroke-width='3'/>"},
    {"wxART_AUI_MAXIMISE_INACTIVE", "<rect x='3.5' y='3.5' width='17' height='17' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='2'/><path d='M3.5 6h17' stroke='#4a5a6a' stroke-width='4'/>"},
    {"wxART_AUI_PIN_INACTIVE", "<path d='M9 3h6l-1 7 3 3v1.5H7V13l3-3z' fill='#8796a5' stroke='#3a4652' stroke-width='1.2'/><path d='M12 14.5V22' stroke='#3a4652' stroke-width='2'/>"},
    {"wxART_TAB_AUI_CLOSE_ACTIVE", "<circle cx='12' cy='12' r='9.5' fill='#c9d2db' stroke='#8796a5'/>" CROSS("#2f3a46", "2.4")},
    {"wxART_TAB_AUI_LEFTARROW_ACTIVE", "<path d='M17 3L6 12l11 9z' fill='#4a5a6a' stroke='#2f3a46' stroke-width='1.2'/>"},
    {"wxART_TAB_AUI_RIGHTARROW_ACTIVE", "<path d='M7 3l11 9-11 9z' fill='#4a5a6a' stroke='#2f3a46' stroke-width='1.2'/>"},
    {"wxART_TAB_AUI_WINDOWLIST_ACTIVE", "<path d='M3 5h18' stroke='#2f3a46' stroke-width='3'/><path d='M4 10h16l-8 10z' fill='#4a5a6a' stroke='#2f3a46' stroke-width='1.2'/>"},
    {"wxART_HELP_SETTINGS", FONT_LETTERS SMALL_GEAR(18, 17)},
    {"wxART_HELP_SIDE_PANEL", "<rect x='2.5' y='3.5' width='19' height='17' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.2'/>"
        "<rect x='2.5' y='3.5' width='7' height='17' fill='#bfd3ea' stroke='#4a5a6a' stroke-width='1.2'/><path d='M4.5 7.5h3M4.5 10.5h3M4.5 13.5h3' stroke='#2b6cb8' stroke-width='1.2'/>"},
    {"wxART_GO_TO_PARENT", FOLDER "<path d='M12 19v-6' stroke='#fff' stroke-width='2.4'/><path d='M8 13.5l4-4.5 4 4.5z' fill='#fff'/>"},
    {"wxART_HELP_FOLDER", FOLDER "<circle cx='12' cy='15' r='4.2' fill='#2f74c8'/><path d='M10.6 13.8a1.5 1.5 0 1 1 2 1.3c-.5.3-.6.5-.6 1' fill='none' stroke='#fff' stroke-width='1.2'/>"},
    {"wxART_HELP_PAGE", PAGE "<path d='M8 11.5h8M8 14.5h8M8 17.5h5' stroke='#2b6cb8' stroke-width='1.3'/>"},
    {"wxART_MOVE_UP", ARROW_UP},
    {"wxART_MOVE_DOWN", ARROW_DOWN},
    {"wxART_EDIT_PROPERTIES", PAGE PAGE_LINES PENCIL},
    {"wxART_CHECKBOX_CHECKED", TICK_BOX "<path d='M7 12.5l3.5 3.5 6.5-8' fill='none' stroke='#2b6cb8' stroke-width='2.8'/>"},
    {"wxART_CHECKBOX_UNCHECKED", TICK_BOX},
    {"wxART_RADIOBUTTON_CHECKED", RADIO "<circle cx='12' cy='12' r='4' fill='#2b6cb8'/>"},
    {"wxART_RADIOBUTTON_UNCHECKED", RADIO},
    {"wxART_MEDIA_PLAY", "<path d='M6 3.5l14 8.5-14 8.5z' fill='#2e9a3e' stroke='#1d6a28' stroke-width='1.2'/>"},
    {"wxART_MEDIA_PAUSE", "<rect x='5' y='4' width='5' height='16' fill='#2b6cb8' stroke='#1e3d66'/><rect x='14' y='4' width='5' height='16' fill='#2b6cb8' stroke='#1e3d66'/>"},
    {"wxART_MEDIA_STOP", "<rect x='4.5' y='4.5' width='15' height='15' fill='#d9443a' stroke='#8e211a' stroke-width='1.2'/>"},
    {"wxART_MEDIA_NEXT", "<path d='M2.5 4.5l9 7.5-9 7.5zM11.5 4.5l9 7.5-9 7.5z' fill='#2b6cb8' stroke='#1e3d66'/><path d='M21 4.5v15' stroke='#1e3d66' stroke-width='2'/>"},
    {"wxART_MEDIA_PREVIOUS", "<path d='M21.5 4.5l-9 7.5 9 7.5zM12.5 4.5l-9 7.5 9 7.5z' fill='#2b6cb8' stroke='#1e3d66'/><path d='M3 4.5v15' stroke='#1e3d66' stroke-width='2'/>"},
    {"wxART_PRINT_PREVIEW", "<rect x='6' y='2.5' width='12' height='7' fill='#fdfdfd' stroke='#4a5a6a' stroke-width='1.2'/>"
        "<rect x='2.5' y='9' width='19' height='8' rx='2' fill='#8796a5' stroke='#3a4652' stroke-width='1.2'/>" MAGNIFIER(14, 14)},
    {"wxDESKTOP_ART_CLOSE_BUTTON", "<circle cx='12' cy='12' r='10' fill='#c9d2db' stroke='#8796a5'/>" CROSS("#2f3a46", "2.6")},
    {"wxART_RICHTEXT_HAMBURGER_ICON", HAMBURGER("#eef2f6", "#c9d2db", "#3a4652")},
    {"wxART_RICHTEXT_HAMBURGER_INVERSE_ICON", HAMBURGER("#3a4652", "#222", "#fdfdfd")},
    {"wxART_RICHTEXT_ELLIPSIS_ICON", ELLIPSIS("#eef2f6", "#9aa5b0", "#3a4652")},
    {"wxART_RICHTEXT_BOLD_SMALL", "<path d='M6 3.5h7a4.2 4.2 0 0 1 2.6 7.6A4.5 4.5 0 0 1 14 20.5H6zM9.5 6.5v4h3a2 2 0 0 0 0-4zM9.5 13.5v4h4a2 2 0 0 0 0-4z' "
        "fill='#3a4652' fill-rule='evenodd' stroke='#111' stroke-width='0.8'/>" BASELINE},
    {"wxART_RICHTEXT_ITALIC", "<path d='M10 3.5h8M6 20.5h8M14 3.5l-4 17' stroke='#3a4652' stroke-width='2.6'/>" BASELINE},
    {"wxART_RICHTEXT_UNDERLINE", "<path d='M7 3.5v8a5 5 0 0 0 10 0v-8' fill='none' stroke='#3a4652' stroke-width='2.6'/><path d='M5 21h14' stroke='#2b6cb8' stroke-width='2.2'/>"},
    {"wxART_RICHTEXT_STRIKETHROUGH", "<path d='M17 6.5A5.5 3.5 0 0 0 12 4c-3 0-5 1.5-5 3.8 0 5 10 3 10 8.2 0 2.3-2 4-5 4a5.5 4 0 0 1-5.5-3' fill='none' stroke='#3a4652' stroke-width='2.4'/>"
        "<path d='M3 12h18' stroke='#c0392b' stroke-width='2'/>"},
    {"wxART_RICHTEXT_SUPERSCRIPT", "<path d='M3 9l9 12M12 9l-9 12' stroke='#3a4652' stroke-width='2.4'/><path d='M14.5 4.5a2.2 2.2 0 1 1 3.6 1.7L14.5 10h5' fill='none' stroke='#2b6cb8' stroke-width='1.6'/>"},
    {"wxART_RICHTEXT_SUBSCRIPT", "<path d='M3 3l9 12M12 3l-9 12' stroke='#3a4652' stroke-width='2.4'/><path d='M14.5 14.5a2.2 2.2 0 1 1 3.6 1.7L14.5 20h5' fill='none' stroke='#2b6cb8' stroke-width='1.6'/>"},
    {"wxART_RICHTEXT_CAPS", "<path d='M1.5 20L6 5h1.5L12 20M3.5 15h6.5M12 20L16.5 5h1.5L22.5 20M14 15h6.5' fill='none' stroke='#3a4652' stroke-width='2'/>" BASELINE},
    {"wxART_RICHTEXT_SMALL_CAPS", "<path d='M1.5 20L6.5 4h1.5L13 20M3.8 14.5h7' fill='none' stroke='#3a4652' stroke-width='2.2'/><path d='M14 20l3.5-9h1l3.5 9M15.2 17h5.6' fill='none' stroke='#2b6cb8' stroke-width='1.8'/>"},
    {"wxART_RICHTEXT_DROP_CAPS", "<path d='M2 14L6 3h1.5l4 11M3.5 10h6.5' fill='none' stroke='#3a4652' stroke-width='2.2'/><path d='M14 4.5h8M14 8.5h8M14 12.5h8M2 17.5h20M2 21h14' stroke='#7f8c99' stroke-width='1.6'/>"},
    {"wxART_RICHTEXT_TEXT_PROPERTIES", FONT_LETTERS PENCIL},
    {"wxART_RICHTEXT_LEFT_ALIGN", TEXT_LINES("M3 5h18M3 14h18") SHORT_LINES("M3 9.5h12M3 18.5h12")},
    {"wxART_RICHTEXT_CENTRE_ALIGN", TEXT_LINES("M3 5h18M3 14h18") SHORT_LINES("M6 9.5h12M6 18.5h12")},
    {"wxART_RICHTEXT_RIGHT_ALIGN", TEXT_LINES("M3 5h18M3 14h18") SHORT_LINES("M9 9.5h12M9 18.5h12")},
    {"wxART_RICHTEXT_JUSTIFY", TEXT_LINES("M3 5h18M3 9.5h18M3 14h18") SHORT_LINES("M3 18.5h11")},
    {"wxART_RICHTEXT_LINESPACING_SINGLE", TEXT_LINES("M9 6h12M9 10h12M9 14h12M9 18h12") SPACING_ARROW(7.5, 16.5)},
    {"wxART_RICHTEXT_LINESPACING_HALF", TEXT_LINES("M9 5h12M9 11.5h12M9 18h12") SPACING_ARROW(6.5, 17.5)},
    {"wxART_RICHTEXT_LINESPACING_DOUBLE", TEXT_LINES("M9 4h12M9 12h12M9 20h12") SPACING_ARROW(5.5, 18.5)},
    {"wxART_RICHTEXT_INDENT_LESS", TEXT_LINES("M3 4h18M11 9h10M11 14h10M3 19h18") "<path d='M8.5 8l-5.5 3.5 5.5 3.5z' fill='#2b6cb8'/>"},
    {"wxART_RICHTEXT_INDENT_MORE", TEXT_LINES("M3 4h18M11 9h10M11 14h10M3 19h18") "<path d='M3 8l5.5 3.5L3 15z' fill='#2b6cb8'/>"},
    {"wxART_RICHTEXT_BULLETED_LIST", TEXT_LINES("M9 6h12M9 12h12M9 18h12")
        "<circle cx='4.5' cy='6' r='2.2' fill='#2b6cb8'/><circle cx='4.5' cy='12' r='2.2' fill='#2b6cb8'/><circle cx='4.5' cy='18' r='2.2' fill='#2b6cb8'/>"},
    {"wxART_RICHTEXT_NUMBERED_LIST", TEXT_LINES("M9 6h12M9 12h12M9 18h12")
        "<path d='M3.5 4.2L5 3v5.5M3 10.4a1.4 1.3 0 1 1 2.2 1.3L3 14.3h3.2M3 16.3a1.4 1.2 0 1 1 1.5 1.6 1.4 1.2 0 1 1-1.5 1.7' fill='none' stroke='#2b6cb8' stroke-width='1.2'/>"},
    {"wxART_RICHTEXT_TEXT_COLOUR", "<path d='M5 16L11 3h2l6 13M7.5 11h9' fill='none' stroke='#3a4652' stroke-width='2.4'/><rect x='3' y='18.5' width='18' height='4' fill='#d9443a'/>"},
    {"wxART_RICHTEXT_BORDERS_ALL", TABLE_BOX("#2b6cb8") "<path d='M3 12h18M12 3v18' stroke='#2b6cb8' stroke-width='2'/>"},
    {"wxART_RICHTEXT_BORDERS_NONE", "<rect x='3' y='3' width='18' height='18' fill='#fdfdfd'/>" DASHED("M3 3.5h18M3 20.5h18M3.5 3v18M20.5 3v18M3 12h18M12 3v18")},
    {"wxART_RICHTEXT_BORDERS_OUTLINE", TABLE_BOX("#2b6cb8") DASHED("M4 12h16M12 4v16")},
    {"wxART_RICHTEXT_BORDERS_OUTLINE_HORIZONTAL", TABLE_BOX("#2b6cb8") "<path d='M3 12h18' stroke='#2b6cb8' stroke-width='2'/>" DASHED("M12 4v16")},
    {"qbART_CHECK_BOOK_UNKNOWN", "<circle cx='12' cy='12' r='10' fill='#8796a5' stroke='#3a4652' stroke-width='1.2'/>"
        "<path d='M8.8 9a3.3 3.3 0 1 1 4.8 3c-1.2.7-1.6 1.3-1.6 2.6' fill='none' stroke='#fff' stroke-width='2.4'/><circle cx='12' cy='18' r='1.5' fill='#fff'/>"},
};
// clang-format on

const Art* FindArt(const wxArtID& id)
{
    // A plain scan in table order, so rows may be added anywhere and need no sorting. The result
    // points into the constant table; null means that the id has no row.
    for (const Art& art : Drawings) {
        if (id == art.id)
            return &art;
    }
    return nullptr;
}

// The dark scheme's drawings of ids that have one.
const Art DarkDrawings[] = {
    {"wxART_RICHTEXT_ELLIPSIS_ICON", ELLIPSIS("#3a4652", "#222", "#eef2f6")},
};

// Looks for a dark replacement first and falls back to the ordinary table, so DarkDrawings needs a
// row only where the ordinary colours do not suit a dark background. A dark row should have a
// partner in Drawings: HasArt, GetArtIds and the light scheme look only there.
const Art* FindArt(const wxArtID& id, bool dark)
{
    if (dark) {
        for (const Art& art : DarkDrawings) {
            if (id == art.id)
                return &art;
        }
    }
    return FindArt(id);
}

// Ids drawn only at a few widths, with nothing at any other.
bool HasOnlySomeWidths(const wxArtID& id, int width)
{
    // True means that the drawing may go ahead. For this id width 20 passes and 16 does not, and
    // the caller then returns a null bitmap instead of scaling. In wxWidgets' art provider scheme
    // an invalid bitmap leaves room for another provider to answer.
    if (id == wxT("wxDESKTOP_ART_CLOSE_BUTTON"))
        return width == 14 || width == 18 || width == 20 || width == 24 || width == 28;
    // The width tested is the one left after the fallback. A request with no width arrives here as
    // 128 and is refused, so this icon has to be asked for at 16 or 24.
    if (id == wxT("wxART_PRINT_PREVIEW"))
        return width == 16 || width == 24;
    // An id with no entry above has no limits on its width.
    return true;
}

// The greyed tick boxes are the tick boxes' drawings made lighter.
wxString EnabledTwin(const wxArtID& id)
{
    // The suffix marks ids that have no row of their own in the tables. The ids returned here are
    // not themselves keys of this function, so the recursive call in CreateBitmapForScheme goes
    // one level deep and stops.
    if (id == wxT("wxART_CHECKBOX_CHECKED_DISABLED"))
        return wxT("wxART_CHECKBOX_CHECKED");
    if (id == wxT("wxART_CHECKBOX_UNCHECKED_DISABLED"))
        return wxT("wxART_CHECKBOX_UNCHECKED");
    // Empty means that the id is not a greyed one; the caller tests for just that before it looks
    // in the tables.
    return wxString();
}

// The fixed size the stop button and the check results are drawn at when none is asked for.
int FallbackWidth(const wxArtID& id)
{
    // Used when the requested width is zero or negative, which includes the -1 of wxDefaultSize.
    if (id == wxT("qbART_STOP_PROCESSING"))
        return 76;
    // The prefix covers the success, failure and unknown results with one test, and would cover
    // another id named the same way. The shorter qbART_CHECK does not start with it and gets 128.
    if (id.StartsWith(wxT("qbART_CHECK_BOOK_")))
        return 120;
    return 128;
}

} // namespace

// Chooses a size from the client alone, for callers that named none. Clients not listed get
// wxDefaultSize back, which is no size yet: FallbackWidth later turns it into a width that depends
// on the id.
wxSize qbArtDefaultSize(const wxArtClient& client)
{
    if (client == wxART_MESSAGE_BOX || client == wxART_CMN_DIALOG)
        return ScaleSizeForDPI(wxSize(32, 32));
    // These sizes also go through GetNearestIconSize after the scaling, which the dialog sizes
    // above do not, so the two groups can answer differently at the same scale factor.
    if (client == wxART_TOOLBAR || client == wxART_HELP_BROWSER)
        return GetNearestIconSize(ScaleSizeForDPI(wxSize(16, 16)));
    return wxDefaultSize;
}

// Answers from the Drawings table alone. It does not look at widths, so for an id with limited
// widths true does not promise a bitmap: wxART_PRINT_PREVIEW is found here, yet at width 32 it
// gives a null one. The greyed tick boxes have no row and answer false, although
// CreateBitmapForScheme derives them.
bool qbArtProvider::HasArt(const wxArtID& id)
{
    return FindArt(id) != nullptr;
}

// Builds a new array on each call, in table order. It holds what HasArt answers true for, so
// derived ids such as the greyed tick boxes are not listed.
wxArrayString qbArtProvider::GetArtIds()
{
    wxArrayString ids;
    for (const Art& art : Drawings)
        ids.Add(art.id);
    return ids;
}

// Asks for the colour scheme at every call and passes it on, so a bitmap made after a change of
// scheme follows the new one. Bitmaps handed out earlier are not touched; their owners have to
// request them again.
wxBitmap qbArtProvider::CreateBitmapForSize(const wxArtID& id, const wxArtClient& client, const wxSize& size)
{
    return CreateBitmapForScheme(id, client, size, IsDarkColourScheme());
}

// Does the drawing for all the other entry points. The scheme is an argument, so a caller can have
// either look whatever the system uses. The client has no influence on the result here: it is only
// passed along in the recursive call, since it has done its work once a size is chosen.
wxBitmap qbArtProvider::CreateBitmapForScheme(const wxArtID& id, const wxArtClient& client,
                                              const wxSize& size, bool dark)
{
    // Has to come before the table lookup, because the greyed ids have no row and would otherwise
    // end as a null bitmap.
    const wxString twin = EnabledTwin(id);
    // The enabled drawing is made at the same size and scheme and then lightened, so a change to a
    // tick box carries over to its greyed form. Both enabled ids are in Drawings and have no width
    // limits, so the inner call gets as far as rendering.
    if (!twin.empty())
        return MakeDisabledBitmap(CreateBitmapForScheme(twin, client, size, dark), 255);
    // May be null for an unknown id; that is checked together with the width below, before the
    // drawing is used.
    const Art* art = FindArt(id, dark);
    // Drawings are square; only the width chooses, as the callers' sizes are square too.
    int width = size.x > 0 ? size.x : FallbackWidth(id);
    // Tests the width as requested, before the cap. The null check has to stay ahead of the use of
    // art->body further down.
    if (!art || !HasOnlySomeWidths(id, width))
        return wxNullBitmap;
    // Limits the memory that one request can take. The width is at least 1 by now, since zero and
    // negative values were replaced above. A request for 5000 gets a bitmap 1024 wide, so callers
    // that need an exact size must check what they receive.
    width = std::min(width, 1024);
    // The viewBox fixes the 24 by 24 grid that all the table's coordinates rely on. Changing it
    // would shift or clip every drawing, and the default size given to FromSVG below is meant to
    // agree with it.
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>";
    svg += art->body;
    svg += "</svg>";
    // c_str() gives a const pointer and so selects the overload of FromSVG that parses a copy of
    // the text; the other one takes a writable buffer and changes it. The 24 by 24 size is only
    // the bundle's nominal one and does not limit what can be rendered from it.
    const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(svg.c_str(), wxSize(24, 24));
    // The drawing is rendered from its vectors at the final width, so 16 and 1024 both come out
    // sharp and not stretched. The result is square whatever height was asked for: a size of 32 by
    // 16 gives 32 by 32. If the SVG could not be turned into a bundle, the caller gets a null
    // bitmap.
    return bundle.IsOk() ? bundle.GetBitmap(wxSize(width, width)) : wxNullBitmap;
}

// The entry point with wxArtProvider's signature, where the size may be left open. It only settles
// which size to use and leaves the rest to CreateBitmapForSize.
wxBitmap qbArtProvider::CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size)
{
    // Only a size with both parts unset counts as missing. One with just the width given, such as
    // (24, -1), is used as it stands and gives 24; with (-1, 24) the width is missing, so the
    // client is not consulted and the id's fallback width applies.
    if (size != wxDefaultSize)
        return CreateBitmapForSize(id, client, size);
    // Can still be wxDefaultSize, for a client without a size of its own. A menu request for
    // wxART_COPY then passes -1 on, and FallbackWidth makes it 128, so callers that want a small
    // icon for such clients have to name the size.
    const wxSize chosen = qbArtDefaultSize(client);
    return CreateBitmapForSize(id, client, chosen);
}
