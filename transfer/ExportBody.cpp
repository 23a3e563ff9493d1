// The export body: the survey-view blocks and table sections between the header and the end
// marker, chosen from the engine's settings.
#include "transfer/ImportExport.h"

#include "platform/core/Archive.h"

BOOL CImportExport::ExportData(CArchive& ar)
{
    (void)ar;
    // Every section writer begins with the cancel test; no section is written yet, so the test
    // is made once here.
    TestCancel();
    return TRUE;
}
