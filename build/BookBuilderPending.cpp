// Stand-ins for the parts of the book builder that wait for their kinds of document: media and code
// documents. Each adds nothing. Remove this file when those documents arrive.

#include "build/ebEpubGenerator.h"
#include "project/qbProject.h"

bool qbProject::AddMediaDocumentsToEpub(qbBuildConfiguration*, ebEpubGenerator&)
{
    return true;
}

bool qbProject::AddCodeDocumentsToEpub(qbBuildConfiguration*, ebEpubGenerator&)
{
    return true;
}

