/*
 * Starts the program by creating and running its application object.
 */
#include "app/qbQuobeApp.h"

wxIMPLEMENT_APP(qbQuobeApp);
