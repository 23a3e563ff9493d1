// Ids of the program's dialog templates, controls and strings.
#pragma once

// Progress dialog.
#define IDD_PROGRESS 10400
#define IDC_PROGRESS_STATUS 1000     // placeholder edit; the drawn status bar takes its place and id
#define IDC_PROGRESS_SUBJECT 1041
#define IDC_PROGRESS_RECORD 10603

// Lookup dialog (record combo box, paging scroll bar).
#define IDD_LOOKUP_TABLE 108
#define IDC_LOOKUP_CAPTION 1041
#define IDC_LOOKUP_COMBO 1027
#define IDC_LOOKUP_SCROLL 1031
#define IDC_LOOKUP_QUERY 5000
#define IDC_LOOKUP_CLEAR 5001

// Strings.
#define IDS_APP_TITLE 57344
#define IDS_HELP_LAUNCH_FAILED 61703
