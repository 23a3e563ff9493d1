// The import driver: unpacking, the signature, the header and the body's sections.
#include "transfer/ImportExport.h"

int CImportExport::Import(BOOL /*headerOnly*/, BOOL /*quiet*/, CString* /*errorText*/) {
    return -4;
}
