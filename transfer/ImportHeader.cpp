// Reading the header of an export file: the fields by position with their version gates and
// defaults, the version refusals, the questions before a whole-well import and the echo lines of
// the header window.
#include "transfer/ImportExport.h"

#include "platform/core/Archive.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WinApp.h"

namespace {

const char kNewerVersionCaption[] = "Version Error: ";

// Reads a label and its text value.
void ReadPair(CArchive& ar, CString& label, CString& value)
{
    ar >> label >> value;
}

// "Yes" (exactly) sets the flag.
BOOL IsYes(const CString& value)
{
    return value == "Yes";
}

} // namespace

BOOL CImportExport::LoadHeader(CArchive& ar, BOOL headerOnly, BOOL quiet)
{
    if (m_pHeaderEdit)
        m_pHeaderEdit->SetWindowText("");

    ar >> m_strSignature;
    if (m_strSignature != EXP_SIGNATURE)
        return FALSE;
    ar >> m_strSectionTag;

    CString label, value;
    ar >> label >> m_timeExport;
    const struct tm local = m_timeExport.GetLocalTm();
    m_strTimeOfExport.Format("%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                             local.tm_hour, local.tm_min);
    AppendLog(label + m_strTimeOfExport);

    ReadPair(ar, label, m_strProduct);
    AppendLog(label + m_strProduct);

    ReadPair(ar, label, m_strVersion);
    CString beta;
    if (CWinApp* app = AfxGetApp())
        beta = app->GetProfileString("BETA ONLY", "Version", "");
    if (!beta.IsEmpty())
        m_strVersion = beta;
    AppendLog(label + m_strVersion);

    // The version refusals are shown whether or not the run is quiet.
    if (CompareVersion(EXP_VERSION, ">")) {
        m_strHeaderRefusal = "Export file is of a newer version, or a restricted BETA file. Importing this file will "
                             "CORRUPT the database.\nPlease update to be able to import exp files of version " +
                             m_strVersion;
        MessageBox(nullptr, m_strHeaderRefusal, CString(kNewerVersionCaption) + EXP_VERSION + "  restricted",
                   MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (m_strVersion == "6.0.0.0" && m_timeExport.GetYear() == 2004 && m_timeExport.GetMonth() <= 8 &&
        m_timeExport.GetDay() <= 10) {
        m_strHeaderRefusal = "Export file was made during development (BETA) of version 6, cannot import";
        MessageBox(nullptr, m_strHeaderRefusal, "File could corrupt database", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    // Some files carry one more pair before the description: then the second pair is the one.
    ReadPair(ar, label, m_strDescription);
    if (label.CompareNoCase("Description: ") != 0)
        ReadPair(ar, label, m_strDescription);
    if (m_strDescription.Find("[BETA]") >= 0 && m_strVersion == "7.0.0.0")
        MessageBox(nullptr, "Warning: The following file was created during BETA development.",
                   "BETA EXP FILE WARNING", MB_OK);
    AppendLog(label + m_strDescription);

    ReadPair(ar, label, m_strLogID);
    AppendLog(label + m_strLogID);
    ReadPair(ar, label, m_strWellName);
    AppendLog(label + m_strWellName);
    ReadPair(ar, label, m_strUWI);
    AppendLog(label + m_strUWI);

    if (CompareVersion("9.0.1.9", ">=")) {
        ReadPair(ar, label, value);   // the writing program's version: shown, not kept
        AppendLog(label + value);
    }

    // Files before 3.1 carry no units: they are metric.
    label = "Storage Units: ";
    m_strStorageUnits = "Metric";
    if (CompareVersion("3.1", ">="))
        ReadPair(ar, label, m_strStorageUnits);
    AppendLog(label + m_strStorageUnits);
    m_strStorageUnits = m_strStorageUnits.Left(1);

    ar >> label;
    AppendLog(label);

    ReadPair(ar, label, value);
    m_bLogConfiguration = IsYes(value);
    AppendLog(label + value);
    ReadPair(ar, label, value);
    m_bEntireWell = IsYes(value);
    AppendLog(label + value);

    if (m_bEntireWell && m_bAskEntireWell && !headerOnly && !quiet) {
        if (AfxMessageBox("About to IMPORT ENTIRE WELL data. All information associated with this well in the "
                          "database will be OVERWRITTEN. Continue?",
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
        if (m_bSeveralFiles)
            m_bAskEntireWell = AfxMessageBox("Do you wish to ignore 'IMPORT ENTIRE WELL...' message for subsequent "
                                             "wells if two or more export files are selected?",
                                             MB_YESNO | MB_ICONQUESTION) != IDYES;
    }

    if (CompareVersion("1.92", ">=")) {
        ReadPair(ar, label, value);
        m_bTodaysInterval = IsYes(value);
        AppendLog(label + value);
        ar >> m_dTodayTop >> m_dTodayBase;
        CString depths;
        depths.Format("  %.2lf to %.2lf", m_dTodayTop, m_dTodayBase);
        AppendLog(depths);
    }

    ReadPair(ar, label, value);   // the report dates and the intervals: shown, not kept
    AppendLog(label + value);
    ReadPair(ar, label, value);
    AppendLog(label + value);

    for (CStringArray* list : {&m_arrIntervalData, &m_arrRecordData}) {
        WORD count = 0;
        ar >> label >> count;
        AppendLog(label);
        for (WORD i = 0; i < count; ++i) {
            ar >> value;
            AppendLog("   " + value);
            list->Add(value);
        }
    }
    return TRUE;
}
