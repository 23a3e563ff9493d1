// The rebuild of a well's own symbols after an import that carried the symbol staging table.
#include "transfer/ImportExport.h"

BOOL CImportExport::ImportWellSymbols(CString /*UWI*/) {
    return TRUE;
}
