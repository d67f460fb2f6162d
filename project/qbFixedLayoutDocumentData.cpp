/*
 * Supplies the wxWidgets run-time class information that lets casts recognise this data.
 */
#include "project/qbFixedLayoutDocumentData.h"

wxIMPLEMENT_CLASS(qbFixedLayoutDocumentData, tsDocumentData);
