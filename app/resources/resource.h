// Ids of the program's dialog templates, controls and strings.
#pragma once

// Progress dialog.
#define IDD_PROGRESS 10400
#define IDC_PROGRESS_STATUS 1000     // placeholder edit; the drawn status bar takes its place and id
#define IDC_PROGRESS_SUBJECT 1041
#define IDC_PROGRESS_RECORD 10603

// Strings.
#define IDS_APP_TITLE 57344
#define IDS_HELP_LAUNCH_FAILED 61703
