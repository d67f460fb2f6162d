#include "mainframe/qbAuiNotebook.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbAuiNotebook, svDropTargetNotebook);
