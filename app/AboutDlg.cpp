// The About box.
#include "app/AboutDlg.h"

#include "app/resources/resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

// The box has no fields, so the exchange context goes unused.
void CAboutDlg::DoDataExchange(CDataExchange*) {}
